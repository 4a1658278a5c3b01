/*
 * Checks the PDB reader's column rules and its two-pass reading, driven through an in-memory line
 * source. The helpers build fixed-column ATOM and CONECT lines. Each file is read by readText,
 * which also checks that the reader rewound its source exactly once. The tests look at the atoms,
 * bonds, bounds, model and alternate-location data the molecule ends up with, and at the progress
 * codes a recording ReadProgress receives.
 */
#include "molecule/PdbReader.h"

#include "TextLineSource.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "molecule/PdbRecord.h"
#include "molecule/ReadProgress.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using quill::test::TextLineSource;

// Packs two characters into one element code, with the first in bits 8-15 and the second in bits
// 0-7. Going through uint8_t keeps characters above 127 from sign-extending into the high bits.
constexpr int32_t code(char first, char second) {
    return (int32_t(uint8_t(first)) << 8) | uint8_t(second);
}

// An ATOM line in the fixed layout: serial in 7-11, name from 13, x, y, z in
// 31-38, 39-46, 47-54.
std::string atomLine(int serial, const char* name, double x, double y, double z,
                     const char* record = "ATOM  ") {
    // The format fills columns 1-6 with the record name, 7-11 with the serial and 13-16 with the
    // name, then 14 fixed columns. Column 17, the alternate location, stays blank, and x starts at
    // column 31. A typical line is 66 characters, well inside the buffer.
    char line[100];
    std::snprintf(line, sizeof line, "%-6s%5d %-4s MET A   1    %8.3f%8.3f%8.3f  1.00  0.00",
                  record, serial, name, x, y, z);
    return line;
}

// A CONECT line: the serial, then partner fields of five columns each.
std::string conectLine(int serial, std::vector<int> partners) {
    // "CONECT%5d" takes 11 characters plus the terminator; each later field takes 5.
    char field[16];
    std::snprintf(field, sizeof field, "CONECT%5d", serial);
    std::string line = field;
    for (int partner : partners) {
        // A zero partner becomes a field of five blanks, which the reader should pass over without
        // ending the record.
        if (partner == 0) {
            line += "     ";
            continue;
        }
        std::snprintf(field, sizeof field, "%5d", partner);
        line += field;
    }
    return line;
}

// The reader makes a first pass and then rewinds for a second one, so every read in these tests
// must show exactly one rewind.
void readText(KMolecule& molecule, const std::string& text,
              quill::ReadProgress* progress = nullptr) {
    TextLineSource lines(text);
    quill::readPdbLines(molecule, lines, progress);
    EXPECT_EQ(lines.rewinds(), 1);
}

// Records every progress code in the order it was sent and counts how often waiting messages were
// processed, so the tests can compare whole sequences.
class RecordingProgress final : public quill::ReadProgress {
public:
    void sendProgress(int code) override { codes.push_back(code); }
    void processWaitingMessages() override { ++messageRounds; }
    std::vector<int> codes;
    int messageRounds = 0;
};

TEST(PdbRecord, AtomColumnsGiveThePositionElementAndSerial) {
    const std::string line =
        "ATOM      1  N   MET A   1      11.104   6.134  -6.504  1.00  0.00           N";
    ASSERT_EQ(quill::pdb::recordOf(line), quill::pdb::Record::Atom);
    const KAtomInfo atom = quill::pdb::atomOf(line);
    EXPECT_FLOAT_EQ(atom.x, 11.104f);
    EXPECT_FLOAT_EQ(atom.y, 6.134f);
    EXPECT_FLOAT_EQ(atom.z, -6.504f);
    // The test expects a weight of 1.0 for an ATOM line.
    EXPECT_EQ(atom.w, 1.0f);
    // Column 13 is blank, so only column 14 gives the code, 'N'.
    EXPECT_EQ(atom.element, 'N');
    EXPECT_EQ(atom.serial, 1);

    // A coordinate that fills its eight columns, and one that spills past
    // them: each field reads only its own columns.
    const std::string prefix = "HETATM 2001  O   DUM   1      ";
    // Guards the prefix length so that x begins at column 31.
    ASSERT_EQ(prefix.size(), 30u);
    const KAtomInfo wide = quill::pdb::atomOf(prefix + "-123.456  10.000 -13.4233");
    EXPECT_FLOAT_EQ(wide.x, -123.456f);
    // The z field covers columns 47-54, which here hold " -13.423"; the trailing '3' lies in
    // column 55 and is ignored.
    EXPECT_FLOAT_EQ(wide.z, -13.423f);
}

TEST(PdbRecord, RecordNamesMatchExactly) {
    using quill::pdb::Record;
    using quill::pdb::recordOf;
    EXPECT_EQ(recordOf("HETATM    1 CA    CA A   1"), Record::Atom);
    EXPECT_EQ(recordOf("CONECT    1    2"), Record::Conect);
    // Record names are six-character fields compared with their exact case, so "ATOM" needs its
    // two trailing blanks.
    EXPECT_EQ(recordOf("ATOM"), Record::Other); // needs the two blanks
    EXPECT_EQ(recordOf("ATOM 1"), Record::Other);
    EXPECT_EQ(recordOf("ATOMS    1"), Record::Other);
    EXPECT_EQ(recordOf("atom      1"), Record::Other);
    EXPECT_EQ(recordOf("hetatm    1"), Record::Other);
    EXPECT_EQ(recordOf("conect    1    2"), Record::Other);
    EXPECT_EQ(recordOf(""), Record::Other);
}

TEST(PdbRecord, ElementCodesAreColumns13And14AsTheyStand) {
    using quill::pdb::elementCodeOf;
    const std::string prefix = "ATOM      1 ";
    // A blank column 13 leaves only column 14, so " CA" gives 'C' and not calcium.
    EXPECT_EQ(elementCodeOf(prefix + " CA  GLY"), 'C');            // alpha carbon
    EXPECT_EQ(elementCodeOf(prefix + "CA    CA"), code('C', 'A')); // calcium
    EXPECT_EQ(elementCodeOf(prefix + "FE   HEM"), code('F', 'E'));
    EXPECT_EQ(elementCodeOf(prefix + "Fe   HEM"), code('F', 'e')); // no case change
    EXPECT_EQ(elementCodeOf(prefix + "1HB  ALA"), 0x3148);
    EXPECT_EQ(elementCodeOf(prefix + "C    ACE"), code('C', ' '));
    // A blank column 13 with no column 14 gives 0. A letter in column 13 with column 14 missing
    // keeps the letter and puts '\0' in the low byte.
    EXPECT_EQ(elementCodeOf(prefix + " "), 0); // column 14 missing
    EXPECT_EQ(elementCodeOf(prefix + "C"), code('C', '\0'));
    EXPECT_EQ(elementCodeOf("ATOM  "), 0);
    // Only upper-case symbols name an element; the rest draw as the default.
    EXPECT_EQ(atomicNumberOf(elementCodeOf(prefix + "FE   HEM")), 26);
    // Mixed case is not folded, so "Fe" finds no element and the lookup gives 200, the same value
    // as for a name that starts with a digit.
    EXPECT_EQ(atomicNumberOf(elementCodeOf(prefix + "Fe   HEM")), 200);
    EXPECT_EQ(atomicNumberOf(elementCodeOf(prefix + "1HB  ALA")), 200);
}

TEST(PdbReader, ReadsAtomsOfEveryKindAndKeepsTheStatistics) {
    // Of the six lines, only the ATOM and HETATM lines count. The lower-case "hetatm" line and the
    // bare "ATOM" are other records, so two atoms are read.
    const std::string text = "REMARK   1 a remark\n" + atomLine(1, " N", 11.104, 6.134, -6.504) +
                             "\n" + atomLine(2, "CA", -1.0, 0.0, 2.0, "HETATM") + "\n" +
                             atomLine(3, " C", 3.0, 3.0, 3.0, "hetatm") + "\nATOM\nEND\n";
    KMolecule molecule;
    readText(molecule, text);
    ASSERT_EQ(molecule.atomCount(), 2);
    EXPECT_EQ(molecule.atom(2)->element, code('C', 'A'));
    EXPECT_EQ(molecule.atom(2)->serial, 2);
    EXPECT_EQ(molecule.boundsCount, 2);
    // The centre x is (11.104 + -1.0) / 2; with two atoms, the midpoint of the bounds and the mean
    // give the same value.
    EXPECT_FLOAT_EQ(molecule.centre.x, (11.104f - 1.0f) / 2);
    EXPECT_FLOAT_EQ(molecule.minX, -1.0f);
    // maxZ comes from atom 2 (z = 2.0), since atom 1 has z = -6.504.
    EXPECT_FLOAT_EQ(molecule.maxZ, 2.0f);
}

TEST(PdbReader, ConectFieldsGiveSingleAndSaltBridgeBonds) {
    std::string text;
    // Atom n sits at x = n, so the serials 1-12 are also the atom indices.
    for (int serial = 1; serial <= 12; ++serial)
        text += atomLine(serial, " C", serial, 0, 0) + "\n";
    text += conectLine(1, {2, 3}) + "\n";
    // Blank and zero fields are skipped without ending the record; fields 7
    // and 10 are the salt-bridge fields.
    text += conectLine(4, {0, 5, 0, 0, 0, 0, 6, 0, 0, 7}) + "\n";
    text += conectLine(8, {99, 9}) + "\n"; // serial 99 names no atom
    text += conectLine(77, {1, 2}) + "\n"; // neither does 77
    // Eight bonds survive: 1-2, 1-3, 4-5, 4-6, 4-7, 8-9, 10-11 and 10-12. Unknown or zero serials
    // on either side drop only their own bond.
    text += conectLine(0, {1, 2}) + "\n";  // serial 0: ignored
    text += "CONECT   10   11   12\r\n";   // CR LF line end
    KMolecule molecule;
    readText(molecule, text);

    const std::vector<std::array<int32_t, 3>> expected = {
        {1, 2, 's'}, {1, 3, 's'}, {4, 5, 's'},   {4, 6, 'a'},
        {4, 7, 'a'}, {8, 9, 's'}, {10, 11, 's'}, {10, 12, 's'},
    };
    ASSERT_EQ(molecule.bondCount(), int(expected.size()));
    for (int i = 1; i <= molecule.bondCount(); ++i) {
        const KBondInfo& bond = *molecule.bond(i);
        EXPECT_EQ((std::array<int32_t, 3>{bond.atom1, bond.atom2, bond.bondType}),
                  expected[size_t(i - 1)])
            << "bond " << i;
    }
}

TEST(PdbReader, ConectFieldsAreCutAtTheLineEnd) {
    // "CONECT    1    2    3" with the last field running short: "  3" is
    // still read; a field beyond the line is empty.
    std::string text;
    for (int serial = 1; serial <= 3; ++serial)
        text += atomLine(serial, " C", 0, 0, 0) + "\n";
    // Columns 17-21 hold only "  3" before the line ends; that short field still gives partner 3,
    // so there are bonds 1-2 and 1-3.
    text += "CONECT    1    2  3\n";
    KMolecule molecule;
    readText(molecule, text);
    ASSERT_EQ(molecule.bondCount(), 2);
    EXPECT_EQ(molecule.bond(2)->atom2, 3);
}

TEST(PdbReader, ConectBeforeItsAtomsFindsNothingAndDuplicatesAreKept) {
    // The first CONECT comes before any atom and yields nothing, so bonds are matched only against
    // atoms read earlier. The later 1-2, 2-1 and 1-2 are all kept as written, without reordering
    // or merging.
    const std::string text = conectLine(1, {2}) + "\n" + atomLine(1, " C", 0, 0, 0) + "\n" +
                             atomLine(2, " O", 1, 0, 0) + "\n" + conectLine(1, {2}) + "\n" +
                             conectLine(2, {1}) + "\n" + conectLine(1, {2}) + "\n";
    KMolecule molecule;
    readText(molecule, text);
    ASSERT_EQ(molecule.bondCount(), 3);
    EXPECT_EQ(molecule.bond(2)->atom1, 2);
    EXPECT_EQ(molecule.bond(3)->atom1, 1);
}

TEST(PdbReader, RepeatedSerialsBondToTheFirstAtomWithThatSerial) {
    // Both models use serials 1 and 2, which gives four atoms with indices 1-4. The CONECT after
    // them binds indices 1 and 2, the first atoms carrying those serials.
    const std::string text = "MODEL        1\n" + atomLine(1, " C", 0, 0, 0) + "\n" +
                             atomLine(2, " O", 1, 0, 0) + "\nENDMDL\nMODEL        2\n" +
                             atomLine(1, " C", 0, 1, 0) + "\n" + atomLine(2, " O", 1, 1, 0) +
                             "\nENDMDL\n" + conectLine(1, {2}) + "\n";
    KMolecule molecule;
    readText(molecule, text);
    EXPECT_EQ(molecule.atomCount(), 4);
    ASSERT_EQ(molecule.bondCount(), 1);
    EXPECT_EQ(molecule.bond(1)->atom1, 1);
    EXPECT_EQ(molecule.bond(1)->atom2, 2);
}

TEST(PdbReader, ProgressCountsAllLinesAgainstTheRecordsOfInterest) {
    // 40 atoms and 20 remarks: 60 lines, 40 records. Percentages after lines
    // 20, 40 and 60.
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += atomLine(i, " C", 0, 0, 0) + "\n";
    for (int i = 1; i <= 20; ++i)
        text += "REMARK\n";
    KMolecule molecule;
    RecordingProgress progress;
    readText(molecule, text, &progress);
    EXPECT_EQ(progress.codes, (std::vector<int>{50, 100, 150}));
    EXPECT_EQ(progress.messageRounds, 3);
}

TEST(PdbReader, AFileOfRemarksReportsZeroPercent) {
    std::string text;
    for (int i = 1; i <= 45; ++i)
        text += "REMARK   2\n";
    KMolecule molecule;
    RecordingProgress progress;
    readText(molecule, text, &progress);
    EXPECT_EQ(molecule.atomCount(), 0);
    EXPECT_EQ(progress.codes, (std::vector<int>{0, 0}));
}

TEST(PdbReader, ShortAndOddLinesStillGiveAtoms) {
    // The last line has no line end and is still read. Each of the four lines gives an atom,
    // however short or malformed.
    const std::string text = "ATOM  \nATOM      7\nATOM      8  N   X      1.5\n"
                             "ATOM    abc  C         1     xyz";
    KMolecule molecule;
    readText(molecule, text);
    ASSERT_EQ(molecule.atomCount(), 4);
    EXPECT_EQ(molecule.atom(1)->serial, 0);
    EXPECT_EQ(molecule.atom(1)->element, 0);
    EXPECT_EQ(molecule.atom(2)->serial, 7);
    EXPECT_EQ(molecule.atom(3)->x, 0.0f); // column 31 not reached
    // Columns 7-11 of the last line are "  abc", which are not a number, so the serial stays 0.
    EXPECT_EQ(molecule.atom(4)->serial, 0);
}

// Every model of an ensemble and every alternate location is read; each atom
// remembers which (bonds by distance never join two that are not present
// together). MODEL lines are no records of interest for the progress.
TEST(PdbReader, AtomsRememberTheirModelAndAlternateLocation) {
    const auto at = [](int serial, char location) {
        std::string line = atomLine(serial, " CA", 0, 0, 0);
        // Column 17 is index 16 of the string; a blank there is stored as 0 in the variant.
        line[16] = location; // column 17
        return line + "\n";
    };
    std::string text = at(1, ' ');
    // Models are counted in the order their MODEL lines appear, not by the number written on them.
    // "MODEL 7" becomes model 2, and an atom before any MODEL line gets model 0.
    text += "MODEL        1\n" + at(2, ' ') + at(3, 'A') + at(4, 'B') + "ENDMDL\n";
    text += "MODEL        7\n" + at(2, ' ') + "ENDMDL\n";
    for (int i = 0; i < 14; ++i)
        text += "MODEL        9\n";
    KMolecule molecule;
    RecordingProgress progress;
    readText(molecule, text, &progress);
    ASSERT_EQ(molecule.atomCount(), 5);
    const quill::AtomVariant expected[] = {{0, 0}, {1, 0}, {1, 'A'}, {1, 'B'}, {2, 0}};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(molecule.variantOf(i).model, expected[i - 1].model) << i;
        EXPECT_EQ(molecule.variantOf(i).alternateLocation, expected[i - 1].alternateLocation) << i;
    }
    // 24 lines, 5 records: 20 x 100 / 5.
    EXPECT_EQ(progress.codes, (std::vector<int>{400}));
    // Reading again starts afresh.
    readText(molecule, at(1, 'A'));
    EXPECT_EQ(molecule.variantOf(1).model, 0);
    EXPECT_EQ(molecule.variantOf(1).alternateLocation, 'A');
    molecule.clear();
    molecule.beginRead();
    // An atom added directly after clear and beginRead has the default variant.
    molecule.addAtom(KAtomInfo{});
    EXPECT_EQ(molecule.variantOf(1), quill::AtomVariant{});
}

} // namespace
