/*
 * Runs in-memory .hin text through readHinLines and checks the atoms and bonds it adds. readText
 * clears the molecule first, wraps the text in a TextLineSource and hands it to the reader, and
 * bondList flattens the bonds for comparison. The cases cover field splitting, which lines count
 * as atoms, neighbour numbering per mol block, and neighbour lists that are short, point back at
 * their own atom or are absurdly long.
 */
#include "molecule/HinReader.h"

#include "BondList.h"
#include "TextLineSource.h"
#include "molecule/KMolecule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quill::test::bondList;
using quill::test::BondTriple;
using Bonds = std::vector<BondTriple>;

void readText(KMolecule& molecule, std::string text) {
    molecule.clear(); // as the file readers do
    quill::test::TextLineSource lines(std::move(text));
    quill::readHinLines(molecule, lines);
}

TEST(HinReader, AnAtomLineGivesItsAtomAndABondPerNeighbour) {
    KMolecule molecule;
    // Fields used here: "atom", serial, name, element, type, a flag, charge, x y z, neighbour
    // count, then a neighbour index and bond type per neighbour; atom 1 names neighbours 2
    // (single) and 3 (double).
    readText(molecule, "mol 1\n"
                       "atom 1 - C ** - 0 1.5 2.5 -3.5 2 2 s 3 d\n"
                       "atom 2 - Cl ** - 0 0 0 0 1 1 s\n"
                       "atom 3 - c ** - 0 0 0 0 1 1 d\n"
                       "endmol 1\n");
    ASSERT_EQ(molecule.atomCount(), 3);
    const KAtomInfo& first = *molecule.atom(1);
    EXPECT_EQ(first.x, 1.5f);
    EXPECT_EQ(first.y, 2.5f);
    EXPECT_EQ(first.z, -3.5f);
    EXPECT_EQ(first.element, 'C');
    EXPECT_EQ(first.serial, 1);
    // "Cl" keeps both letters in capitals and "c" is raised to 'C', so element case never survives
    // reading.
    EXPECT_EQ(molecule.atom(2)->element, 0x434C);
    EXPECT_EQ(molecule.atom(3)->element, 'C');
    EXPECT_EQ(molecule.atom(3)->serial, 3);
    // Each bond from both ends, the lower index first.
    EXPECT_EQ(bondList(molecule), (Bonds{{1, 2, 's'}, {1, 3, 'd'}, {1, 2, 's'}, {1, 3, 'd'}}));
    // Mean of the x values 1.5, 0 and 0 over three atoms is 0.5.
    EXPECT_FLOAT_EQ(molecule.centre.x, 0.5f);
}

TEST(HinReader, OnlyLowerCaseAtomLinesAreAtoms) {
    KMolecule molecule;
    // Only a line whose first field is exactly lower-case "atom" adds an atom: "ATOM", "atoms",
    // the commented line and "vel" are skipped, leaving the oxygen.
    readText(molecule, "ATOM 1 - C ** - 0 1 1 1 0\n"
                       "atoms 1 - C ** - 0 1 1 1 0\n"
                       "; atom 1 - C ** - 0 1 1 1 0\n"
                       "vel 1 0 0 0\n"
                       "atom 1 - O ** - 0 2 2 2 0\n");
    ASSERT_EQ(molecule.atomCount(), 1);
    EXPECT_EQ(molecule.atom(1)->element, 'O');
}

TEST(HinReader, RunsOfBlanksAndQuotedNamesReadTheSame) {
    KMolecule one;
    KMolecule spaced;
    readText(one, "atom 1 N1 N ** - 0 1.5 2.5 -3.5 1 2 s\natom 2 C C ** - 0 0 0 0 1 1 s\n");
    // Leading blanks, runs of spaces and tabs, a trailing CR, a quoted name holding a blank and a
    // last line without a newline must split into the same fields as the plain text.
    readText(spaced, "  atom   1 \"N 1\"\tN  **  -  0   1.5\t 2.5  -3.5   1  2  s   \r\n"
                     "atom 2 'C' C ** - 0 0 0 0 1 1 s");
    ASSERT_EQ(spaced.atomCount(), 2);
    EXPECT_EQ(spaced.atom(1)->element, one.atom(1)->element);
    EXPECT_EQ(spaced.atom(1)->z, one.atom(1)->z);
    EXPECT_EQ(bondList(spaced), bondList(one));
}

TEST(HinReader, NeighboursCountFromTheStartOfTheirOwnMolecule) {
    // Two waters, each numbered 1-3: the second one's bonds join atoms 4-6.
    const std::string water = "atom 1 O O OW - 0 0 0 0 2 2 s 3 s\n"
                              "atom 2 H H HW - 0 1 0 0 1 1 s\n"
                              "atom 3 H H HW - 0 0 1 0 1 1 s\n";
    KMolecule molecule;
    readText(molecule, "mol 1 \"HOH\"\n" + water + "endmol 1\nmol 2 HOH\n" + water + "endmol 2\n");
    ASSERT_EQ(molecule.atomCount(), 6);
    // The stored serial is the atom's place in the whole molecule, 4, although the file numbers it
    // 1 within its mol block.
    EXPECT_EQ(molecule.atom(4)->serial, 4);
    EXPECT_EQ(bondList(molecule), (Bonds{{1, 2, 's'},
                                         {1, 3, 's'},
                                         {1, 2, 's'},
                                         {1, 3, 's'},
                                         {4, 5, 's'},
                                         {4, 6, 's'},
                                         {4, 5, 's'},
                                         {4, 6, 's'}}));
}

TEST(HinReader, MissingNeighboursNameNoAtom) {
    KMolecule molecule;
    // Three neighbours promised, one listed, and a missing bond type; then a
    // neighbour equal to the atom itself, and a count far beyond the line.
    readText(molecule, "mol 1\natom 1 - C ** - 0 0 0 0 1 2 s\nendmol 1\n"
                       "mol 2\natom 1 - C ** - 0 0 0 0 3 2\n"
                       "atom 2 - C ** - 0 0 0 0 1 2 s\n"
                       "atom 3 - C ** - 0 0 0 0 2000000000 1 s\n");
    ASSERT_EQ(molecule.atomCount(), 4);
    const Bonds bonds = bondList(molecule);
    ASSERT_GE(bonds.size(), 6u);
    // Mol 1's neighbour 2 does not exist, yet the bond is kept as written.
    EXPECT_EQ(bonds[0], (BondTriple{1, 2, 's'}));
    EXPECT_EQ(bonds[1], (BondTriple{2, 3, 0})); // molecule 2's atom 2 is atom 3
    // The two promised but unlisted neighbours of mol 2's atom 1 (atom 2 overall) each give a
    // typeless bond to atom 0, lower index first.
    EXPECT_EQ(bonds[2], (BondTriple{0, 2, 0}));
    EXPECT_EQ(bonds[3], (BondTriple{0, 2, 0}));
    // Mol 2's atom 2, atom 3 overall, names itself and gets a bond to itself.
    EXPECT_EQ(bonds[4], (BondTriple{3, 3, 's'}));
    // Mol 2's atom 3 is atom 4 overall; its neighbour 1 maps to atom 2.
    EXPECT_EQ(bonds[5], (BondTriple{2, 4, 's'}));
    // The absurd count adds a bounded number of bonds to no atom.
    EXPECT_LT(bonds.size(), 100u);
    for (size_t i = 6; i < bonds.size(); ++i)
        EXPECT_EQ(bonds[i], (BondTriple{0, 4, 0}));
}

TEST(HinReader, AFileWithoutAtomLinesGivesAnEmptyMolecule) {
    KMolecule molecule;
    readText(molecule, "forcefield amber\nsys 0\n\n\n");
    // Non-atom lines and blank lines add nothing, and with no atoms boundsCount stays 0.
    EXPECT_EQ(molecule.atomCount(), 0);
    EXPECT_EQ(molecule.bondCount(), 0);
    EXPECT_EQ(molecule.boundsCount, 0);
}

} // namespace
