#include "molecule/HinReader.h"

#include "molecule/BlankFields.h"
#include "molecule/FileLineSource.h"
#include "molecule/KMolecule.h"
#include "molecule/LineSource.h"
#include "molecule/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quill {
namespace {

constexpr std::string_view kAtomWord = "atom";
constexpr std::string_view kMoleculeWord = "mol";

// Fields of an atom line, 0-based.
constexpr size_t kElementField = 3;
constexpr size_t kXField = 7;
constexpr size_t kYField = 8;
constexpr size_t kZField = 9;
constexpr size_t kNeighbourCountField = 10;
constexpr size_t kFirstNeighbourField = 11; // then the bond type, then the next pair

// A neighbour count larger than the pairs the line holds gives bonds to
// "atom 0" for the missing ones. Real files never miss more than a few; the
// cap keeps an absurd count from allocating without bound.
constexpr int32_t kMaxUnlistedNeighbours = 64;

constexpr uint8_t upperAscii(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? uint8_t(c - 'a' + 'A') : c;
}

// The element symbol in capitals: one character alone, a longer symbol as
// (first << 8) | second.
int32_t elementCodeOf(std::string_view symbol) {
    if (symbol.empty())
        return 0;
    const uint8_t first = upperAscii(uint8_t(symbol[0]));
    if (symbol.size() == 1)
        return first;
    return (int32_t(first) << 8) | upperAscii(uint8_t(symbol[1]));
}

class HinLineReader {
public:
    explicit HinLineReader(KMolecule& molecule) : molecule_(molecule) {}

    void readLine(std::string_view line) {
        fields_.split(line);
        if (fields_[0] == kMoleculeWord)
            moleculeStart_ = atomCount_;
        else if (fields_[0] == kAtomWord)
            readAtom();
    }

private:
    void readAtom() {
        ++atomCount_;
        KAtomInfo atom;
        atom.element = elementCodeOf(fields_[kElementField]);
        atom.x = narrowToFloat(parseDecimal(fields_[kXField]));
        atom.y = narrowToFloat(parseDecimal(fields_[kYField]));
        atom.z = narrowToFloat(parseDecimal(fields_[kZField]));
        atom.serial = atomCount_;
        addNeighbourBonds(parseInteger(fields_[kNeighbourCountField]));
        molecule_.addAtom(atom);
    }

    // Bonds (min(i, m), max(i, m), type) for the n neighbours listed, i being
    // this atom and m the neighbour's index in the molecule array.
    void addNeighbourBonds(int32_t neighbourCount) {
        if (neighbourCount <= 0)
            return;
        const size_t listedFields =
            fields_.count() > kFirstNeighbourField ? fields_.count() - kFirstNeighbourField : 0;
        const int64_t listedPairs = int64_t((listedFields + 1) / 2);
        const int64_t pairs =
            std::min<int64_t>(neighbourCount, listedPairs + kMaxUnlistedNeighbours);
        for (int64_t k = 0; k < pairs; ++k) {
            const size_t numberField = kFirstNeighbourField + size_t(2 * k);
            const int32_t neighbour = atomIndexOf(parseInteger(fields_[numberField]));
            const std::string_view type = fields_[numberField + 1];
            const int32_t bondType = type.empty() ? 0 : uint8_t(type[0]);
            molecule_.addBond(KBondInfo{std::min(atomCount_, neighbour),
                                        std::max(atomCount_, neighbour), bondType});
        }
    }

    // A neighbour number counts from the start of the current molecule.
    // Numbers below 1 name no atom and stay as they are.
    int32_t atomIndexOf(int32_t neighbourNumber) const {
        if (neighbourNumber < 1)
            return neighbourNumber;
        const int64_t index = int64_t(moleculeStart_) + neighbourNumber;
        return int32_t(std::min<int64_t>(index, std::numeric_limits<int32_t>::max()));
    }

    KMolecule& molecule_;
    BlankFields fields_;
    int32_t atomCount_ = 0;     // atom lines met so far
    int32_t moleculeStart_ = 0; // atom lines before the current "mol" line
};

} // namespace

void readHinLines(KMolecule& molecule, LineSource& lines) {
    molecule.beginRead();
    HinLineReader reader(molecule);
    std::string_view line;
    while (lines.nextLine(line))
        reader.readLine(line);
    molecule.endRead();
}

} // namespace quill

bool readHin(KMolecule& molecule, const KStr& path) {
    molecule.clear();
    quill::FileLineSource file;
    if (file.open(path))
        quill::readHinLines(molecule, file);
    return false;
}
