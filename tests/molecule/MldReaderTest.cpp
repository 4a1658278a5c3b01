/*
 * Runs .mld text through readMldLines after readText clears the molecule, and tests mldElementCode
 * directly. The text is a title line, an atom count, one "x y z type" line per atom, a bond count
 * and one line of two atom numbers per bond. The cases show that counts only bound the reading,
 * that extra fields are ignored and that bond numbers are truncated toward zero.
 */
#include "molecule/MldReader.h"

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
    quill::readMldLines(molecule, lines);
}

TEST(MldReader, AtomTypesAreTheFirstTwentyElementsWithGaps) {
    struct Case {
        int32_t type;
        int32_t code;
    };
    // Types 1 to 20 map to element codes, single letters as their character and two-letter symbols
    // packed with the first letter high; types 3, 4, 10 and 18, and anything below 1 or above 20,
    // give 0.
    const Case cases[] = {
        {1, 'H'},     {2, 0x4845},  {3, 0},    {4, 0},    {5, 'B'},     {6, 'C'},
        {7, 'N'},     {8, 'O'},     {9, 'F'},  {10, 0},   {11, 0x4E41}, {12, 0x4D47},
        {13, 0x414C}, {14, 0x5349}, {15, 'P'}, {16, 'S'}, {17, 0x434C}, {18, 0},
        {19, 'K'},    {20, 0x4341}, {26, 0},   {35, 0},   {0, 0},       {-6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quill::mldElementCode(c.type), c.code) << "type " << c.type;
}

TEST(MldReader, ReadsCountsAtomsAndTruncatedBondNumbers) {
    KMolecule molecule;
    readText(molecule, "caffeine\n"
                       "3\n"
                       "-3.2456 -1.1356 0.0323 6\n"
                       "   1.0     2.0      3.0    26\n"
                       "0\t0 0 8 extra\n"
                       "2\n"
                       "1.9 3.0\n"
                       "2 3\n");
    ASSERT_EQ(molecule.atomCount(), 3);
    EXPECT_FLOAT_EQ(molecule.atom(1)->x, -3.2456f);
    EXPECT_EQ(molecule.atom(1)->element, 'C');
    EXPECT_EQ(molecule.atom(2)->element, 0); // iron is not an .mld type
    EXPECT_EQ(molecule.atom(3)->element, 'O');
    EXPECT_EQ(molecule.atom(3)->serial, 3);
    // Bond "1.9 3.0" truncates to atoms 1 and 3; .mld bonds carry no type, so the third field is
    // 0.
    EXPECT_EQ(bondList(molecule), (Bonds{{1, 3, 0}, {2, 3, 0}}));
}

TEST(MldReader, ShortFilesKeepWhatWasRead) {
    KMolecule molecule;
    readText(molecule, "title only\n");
    EXPECT_EQ(molecule.atomCount(), 0);
    // A count of 2 with one atom line keeps that one atom.
    readText(molecule, "title\n2\n1 2 3 6\n");
    EXPECT_EQ(molecule.atomCount(), 1);
    // Likewise five bonds promised and one given yields one bond.
    readText(molecule, "title\n1\n1 2 3 6\n5\n1 1\n");
    EXPECT_EQ(molecule.atomCount(), 1);
    EXPECT_EQ(molecule.bondCount(), 1);
}

TEST(MldReader, AbsurdCountsReadOnlyWhatIsThere) {
    KMolecule molecule;
    readText(molecule, "title\n2000000000\n1 2 3 6\n");
    EXPECT_EQ(molecule.atomCount(), 1);
    readText(molecule, "title\n1\n1 2 3 6\n2000000000\n1 1\nnan 1e300\n");
    // "nan 1e300" reads as 0 and INT32_MAX: NaN truncates to 0 and a huge value saturates at the
    // int32 limit.
    EXPECT_EQ(bondList(molecule), (Bonds{{1, 1, 0}, {0, INT32_MAX, 0}}));
}

} // namespace
