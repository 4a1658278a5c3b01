/*
 * Pulls the fields of PDB lines out of fixed columns: recordOf classifies a line by its first six
 * bytes, and the other functions cut their columns with lineColumns or lineColumn and convert them
 * with parseInteger and parseDecimal. Missing columns therefore read as empty text, and so as 0.
 */
#include "molecule/PdbRecord.h"

#include "molecule/KBondInfo.h"
#include "molecule/LineColumns.h"
#include "molecule/NumberText.h"

namespace quill::pdb {
namespace {

// Record names are padded to six bytes with spaces, the width that recordOf compares.
constexpr std::string_view kAtomName = "ATOM  ";
constexpr std::string_view kHetatmName = "HETATM";
constexpr std::string_view kConectName = "CONECT";
constexpr std::string_view kModelName = "MODEL ";

struct ColumnRange {
    size_t first;
    size_t last;
};

constexpr ColumnRange kSerialColumns{7, 11};
constexpr size_t kElementFirstColumn = 13;
constexpr size_t kElementSecondColumn = 14;
constexpr size_t kAlternateLocationColumn = 17;
constexpr ColumnRange kXColumns{31, 38};
constexpr ColumnRange kYColumns{39, 46};
constexpr ColumnRange kZColumns{47, 54};
// Field n starts at 12 + (n - 1) * 5; field 3, for instance, covers columns 22-26.
constexpr size_t kFirstPartnerColumn = 12;
constexpr size_t kPartnerWidth = 5;

std::string_view field(std::string_view line, ColumnRange range) {
    return lineColumns(line, range.first, range.last);
}

float coordinate(std::string_view line, ColumnRange range) {
    return narrowToFloat(parseDecimal(field(line, range)));
}

} // namespace

Record recordOf(std::string_view line) {
    // A line shorter than six bytes yields a shorter name that matches none, so "END" or a bare
    // "ATOM" is Other.
    const std::string_view name = line.substr(0, kAtomName.size());
    if (name == kAtomName || name == kHetatmName)
        return Record::Atom;
    if (name == kConectName)
        return Record::Conect;
    if (name == kModelName)
        return Record::Model;
    return Record::Other;
}

KAtomInfo atomOf(std::string_view line) {
    KAtomInfo atom;
    atom.x = coordinate(line, kXColumns);
    atom.y = coordinate(line, kYColumns);
    atom.z = coordinate(line, kZColumns);
    // w is set to 1 for every atom read here.
    atom.w = 1.0f;
    atom.element = elementCodeOf(line);
    atom.serial = parseInteger(field(line, kSerialColumns));
    return atom;
}

char alternateLocationOf(std::string_view line) {
    const uint8_t letter = lineColumn(line, kAlternateLocationColumn);
    return letter == ' ' ? 0 : char(letter);
}

int32_t elementCodeOf(std::string_view line) {
    const uint8_t first = lineColumn(line, kElementFirstColumn);
    const uint8_t second = lineColumn(line, kElementSecondColumn);
    // With column 13 blank, " C" gives 'C' alone; "CA" gives 'C' << 8 | 'A'.
    if (first == ' ')
        return second;
    return (int32_t(first) << 8) | second;
}

int32_t conectSerial(std::string_view line) {
    return parseInteger(field(line, kSerialColumns));
}

int32_t conectPartner(std::string_view line, int fieldNumber) {
    const size_t first = kFirstPartnerColumn + size_t(fieldNumber - 1) * kPartnerWidth;
    return parseInteger(lineColumns(line, first, first + kPartnerWidth - 1));
}

int32_t conectBondType(int fieldNumber) {
    const bool saltBridge = fieldNumber == 7 || fieldNumber == 10;
    // Any other field number, in range or not, gives Single.
    return int32_t(saltBridge ? BondType::Aromatic : BondType::Single);
}

} // namespace quill::pdb
