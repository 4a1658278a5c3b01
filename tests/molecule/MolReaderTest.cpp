/*
 * Runs .mol text through readMolLines after readText clears the molecule. kHeader supplies the
 * three header lines, then comes a counts line whose first two three-character columns give the
 * atom and bond counts. Atom lines follow with x, y and z in ten-character columns and the symbol
 * after them, then bond lines with two atom numbers and an order. Reading stops when the text runs
 * out, when the atom block is short, or when there are no counts.
 */
#include "molecule/MolReader.h"

#include "BondList.h"
#include "TextLineSource.h"
#include "molecule/KMolecule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quill::test::bondList;
using Bonds = std::vector<quill::test::BondTriple>;

void readText(KMolecule& molecule, std::string text) {
    molecule.clear(); // as the file readers do
    quill::test::TextLineSource lines(std::move(text));
    quill::readMolLines(molecule, lines);
}

// Name, program and an empty comment line, so the counts line is always the fourth.
const std::string kHeader = "name\n  program\n\n";

TEST(MolReader, ReadsTheFixedColumnsOfAtomsAndBonds) {
    KMolecule molecule;
    readText(molecule, kHeader + "  3  3  0  0  0  0  0  0  0  0999 V2000\n"
                                 "   -3.2456   -1.1356    0.0323 C   0  0  0  0  0  0\n"
                                 "    1.0000    2.0000    3.0000 Cl  0  0\n"
                                 "-1234.5678 2.5000000 3.0000000 c\n"
                                 "  1  2  1  0\n"
                                 "  2  3  2  0\n"
                                 "  3  1  3  0\n"
                                 "M  END\n");
    ASSERT_EQ(molecule.atomCount(), 3);
    const KAtomInfo& first = *molecule.atom(1);
    EXPECT_FLOAT_EQ(first.x, -3.2456f);
    EXPECT_FLOAT_EQ(first.y, -1.1356f);
    EXPECT_FLOAT_EQ(first.z, 0.0323f);
    // A blank in the second symbol column gives the plain one-letter code 'C'.
    EXPECT_EQ(first.element, 'C');
    EXPECT_EQ(first.serial, 1);
    EXPECT_EQ(molecule.atom(2)->element, 0x434C); // "Cl" in capitals
    // Fixed ten-character columns read -1234.5678 whole, with no blank needed before it.
    EXPECT_FLOAT_EQ(molecule.atom(3)->x, -1234.5678f);
    EXPECT_EQ(molecule.atom(3)->element, 0x4300); // column 33 missing
    EXPECT_EQ(molecule.atom(3)->serial, 3);
    // Order 1 single, 2 double, 3 (triple) unknown.
    EXPECT_EQ(bondList(molecule), (Bonds{{1, 2, 's'}, {2, 3, 'd'}, {3, 1, 0}}));
}

TEST(MolReader, CountsThatRunTogetherAreSplitByColumn) {
    KMolecule molecule;
    // "683608" splits by column into 683 atoms and 608 bonds, not by blanks.
    std::string text = kHeader + "683608  0\n";
    readText(molecule, text);
    EXPECT_EQ(molecule.atomCount(), 0); // the file ends before any atom line
    text += "    0.0000    0.0000    0.0000 O\n";
    readText(molecule, text);
    EXPECT_EQ(molecule.atomCount(), 1);
}

TEST(MolReader, AShortAtomBlockEndsTheRead) {
    KMolecule molecule;
    readText(molecule, kHeader + "  3  1\n"
                                 "    0.0000    0.0000    0.0000 C\n"
                                 "    1.0000    0.0000    0.0000 O\n");
    // Three atoms promised, two given: the read stops there, so the one promised bond is never
    // read.
    EXPECT_EQ(molecule.atomCount(), 2);
    EXPECT_EQ(molecule.bondCount(), 0);
}

TEST(MolReader, BondIndicesAreKeptAsWritten) {
    KMolecule molecule;
    readText(molecule, kHeader + "  1  2\n"
                                 "    0.0000    0.0000    0.0000 C\n"
                                 "  1  9  4\n"
                                 "  0 -1\n");
    // Atom numbers 9, 0 and -1 are kept though only atom 1 exists, and order 4 is neither single
    // nor double, so its type is 0.
    EXPECT_EQ(bondList(molecule), (Bonds{{1, 9, 0}, {0, -1, 0}}));
}

TEST(MolReader, AHeaderWithoutCountsGivesNothing) {
    KMolecule molecule;
    readText(molecule, "only\ntwo lines\n");
    EXPECT_EQ(molecule.atomCount(), 0);
    // This counts line gives zero atoms and zero bonds, so nothing after it is read.
    readText(molecule, kHeader + "  0  0  0  0  0  0            999 V3000\nM  V30 BEGIN CTAB\n");
    EXPECT_EQ(molecule.atomCount(), 0);
    EXPECT_EQ(molecule.bondCount(), 0);
}

TEST(MolReader, ALargeAtomCountReadsOnlyWhatIsThere) {
    KMolecule molecule;
    // The counts have three columns each: 999 atoms and 999 bonds promised.
    readText(molecule, kHeader + "999999\n    1.0000    2.0000    3.0000 N   0\n");
    ASSERT_EQ(molecule.atomCount(), 1);
    EXPECT_EQ(molecule.atom(1)->element, 'N');
}

} // namespace
