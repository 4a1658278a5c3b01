/*
 * Reads the .mld layout from a LineSource into a KMolecule: each atom or bond line is split into
 * blank-separated fields, converted with the NumberText functions, and added to the molecule at
 * once. Atom types map to element codes through a table indexed by type, and readMldLines brackets
 * the reading with beginRead and endRead.
 */
#include "molecule/MldReader.h"

#include "molecule/BlankFields.h"
#include "molecule/FileLineSource.h"
#include "molecule/KMolecule.h"
#include "molecule/LineSource.h"
#include "molecule/NumberText.h"

#include <array>

namespace quill {
namespace {

constexpr int32_t code(char letter) {
    return letter;
}

// Two letters are packed as first << 8 | second, so 'C','L' gives 0x434C, while a one-letter code
// is the letter alone.
constexpr int32_t code(char first, char second) {
    return (int32_t(first) << 8) | second;
}

// Element codes by atom type 0-20; 0 where the format has no element.
// clang-format off
constexpr std::array<int32_t, 21> kElementByType = {
    0,          code('H'),      code('H', 'E'), 0,              0,
    code('B'),  code('C'),      code('N'),      code('O'),      code('F'),
    0,          code('N', 'A'), code('M', 'G'), code('A', 'L'), code('S', 'I'),
    code('P'),  code('S'),      code('C', 'L'), 0,              code('K'),
    code('C', 'A'),
};
// clang-format on

static_assert(kElementByType[6] == 'C' && kElementByType[17] == 0x434C);

// Fields of an atom line and of a bond line, 0-based.
constexpr size_t kXField = 0;
constexpr size_t kYField = 1;
constexpr size_t kZField = 2;
constexpr size_t kTypeField = 3;
constexpr size_t kFirstAtomField = 0;
constexpr size_t kSecondAtomField = 1;

float decimalField(const BlankFields& fields, size_t index) {
    return narrowToFloat(parseDecimal(fields[index]));
}

// Bond numbers may be written as decimals; they are truncated.
int32_t atomNumberField(const BlankFields& fields, size_t index) {
    return truncateToInt(parseDecimal(fields[index]));
}

void readBlocks(KMolecule& molecule, LineSource& lines) {
    std::string_view line;
    // The first line is the title and is skipped; the second holds the atom count. A text of fewer
    // than two lines adds nothing.
    if (!lines.nextLine(line) || !lines.nextLine(line))
        return;
    // Counts are only promises: each block ends where the file does, and
    // nothing is allocated from them up front.
    const int32_t atomCount = parseInteger(line);
    BlankFields fields;
    // Serials count from 1 in line order, so the third atom line gets serial 3; a count of 0 or
    // less adds no atoms.
    for (int32_t position = 1; position <= atomCount; ++position) {
        if (!lines.nextLine(line))
            return;
        fields.split(line);
        KAtomInfo atom;
        atom.x = decimalField(fields, kXField);
        atom.y = decimalField(fields, kYField);
        atom.z = decimalField(fields, kZField);
        atom.element = mldElementCode(parseInteger(fields[kTypeField]));
        atom.serial = position;
        molecule.addAtom(atom);
    }
    if (!lines.nextLine(line))
        return;
    const int32_t bondCount = parseInteger(line);
    for (int32_t j = 1; j <= bondCount; ++j) {
        if (!lines.nextLine(line))
            return;
        fields.split(line);
        molecule.addBond(KBondInfo{atomNumberField(fields, kFirstAtomField),
                                   atomNumberField(fields, kSecondAtomField),
                                   int32_t(BondType::Unknown)});
    }
}

} // namespace

int32_t mldElementCode(int32_t atomType) {
    // The negative test comes first so that the size_t cast cannot turn -1 into a huge index;
    // types 21 and above also give 0.
    if (atomType < 0 || size_t(atomType) >= kElementByType.size())
        return 0;
    return kElementByType[size_t(atomType)];
}

void readMldLines(KMolecule& molecule, LineSource& lines) {
    molecule.beginRead();
    // readBlocks leaves by a plain return on a short file, so endRead is reached whatever the
    // text's length.
    readBlocks(molecule, lines);
    molecule.endRead();
}

} // namespace quill

bool readMld(KMolecule& molecule, const KStr& path) {
    molecule.clear();
    quill::FileLineSource file;
    // When the open fails, the molecule stays as cleared above; either way the result is false.
    if (file.open(path))
        quill::readMldLines(molecule, file);
    return false;
}
