#include "molecule/MolReader.h"

#include "molecule/FileLineSource.h"
#include "molecule/KMolecule.h"
#include "molecule/LineColumns.h"
#include "molecule/LineSource.h"
#include "molecule/NumberText.h"

#include <cstdint>

namespace quill {
namespace {

constexpr int kHeaderLines = 3;

constexpr uint8_t upperAscii(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? uint8_t(c - 'a' + 'A') : c;
}

float coordinate(std::string_view line, size_t first, size_t last) {
    return narrowToFloat(parseDecimal(lineColumns(line, first, last)));
}

// The symbol in columns 32-33, in capitals: the first letter alone when the
// second column is blank.
int32_t elementCodeOf(std::string_view line) {
    const uint8_t first = upperAscii(lineColumn(line, 32));
    const uint8_t second = upperAscii(lineColumn(line, 33));
    if (second == ' ')
        return first;
    return (int32_t(first) << 8) | second;
}

KAtomInfo atomOf(std::string_view line, int32_t position) {
    KAtomInfo atom;
    atom.x = coordinate(line, 1, 10);
    atom.y = coordinate(line, 11, 20);
    atom.z = coordinate(line, 21, 30);
    atom.element = elementCodeOf(line);
    atom.serial = position;
    return atom;
}

// Orders 1 and 2 are single and double bonds; triple (3), aromatic (4) and
// anything else are stored as unknown.
int32_t bondTypeOf(int32_t order) {
    switch (order) {
    case 1:
        return int32_t(BondType::Single);
    case 2:
        return int32_t(BondType::Double);
    default:
        return int32_t(BondType::Unknown);
    }
}

KBondInfo bondOf(std::string_view line) {
    return KBondInfo{parseInteger(lineColumns(line, 1, 3)), parseInteger(lineColumns(line, 4, 6)),
                     bondTypeOf(parseInteger(lineColumns(line, 7, 9)))};
}

void readBlocks(KMolecule& molecule, LineSource& lines) {
    std::string_view line;
    for (int skipped = 0; skipped < kHeaderLines; ++skipped) {
        if (!lines.nextLine(line))
            break;
    }
    if (!lines.nextLine(line))
        return;
    // The counts are only promises: the blocks end where the file does, and
    // nothing is allocated from them up front.
    const int32_t atomCount = parseInteger(lineColumns(line, 1, 3));
    const int32_t bondCount = parseInteger(lineColumns(line, 4, 6));
    for (int32_t position = 1; position <= atomCount; ++position) {
        if (!lines.nextLine(line))
            return;
        molecule.addAtom(atomOf(line, position));
    }
    for (int32_t j = 1; j <= bondCount; ++j) {
        if (!lines.nextLine(line))
            return;
        molecule.addBond(bondOf(line));
    }
}

} // namespace

void readMolLines(KMolecule& molecule, LineSource& lines) {
    molecule.beginRead();
    readBlocks(molecule, lines);
    molecule.endRead();
}

} // namespace quill

bool readMol(KMolecule& molecule, const KStr& path) {
    molecule.clear();
    quill::FileLineSource file;
    if (file.open(path))
        quill::readMolLines(molecule, file);
    return false;
}
