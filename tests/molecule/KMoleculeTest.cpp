/*
 * Exercises KMolecule: its defaults, the statistics gathered between beginRead and endRead, the
 * 1-based atom and bond accessors, lookup by serial and how its arrays grow. Atoms added with
 * addAtom update the bounds and the values endRead turns into centre, while appendAtom stores an
 * atom without counting it. clear empties the atoms and the serial index but leaves the bounds,
 * which the next added atom re-seeds.
 */
#include "molecule/KMolecule.h"

#include <gtest/gtest.h>

namespace {

// Only position and serial are set; every other field keeps KAtomInfo's default.
KAtomInfo atomAt(float x, float y, float z, int serial = 0) {
    KAtomInfo atom;
    atom.x = x;
    atom.y = y;
    atom.z = z;
    atom.serial = serial;
    return atom;
}

TEST(KMolecule, ANewMoleculeIsEmptyWithTheDefaultSettings) {
    const KMolecule molecule;
    EXPECT_EQ(molecule.atomCount(), 0);
    EXPECT_EQ(molecule.displayFlags, 1);
    EXPECT_EQ(molecule.labelSize, 18);
    EXPECT_EQ(molecule.centre.w, 1.0f);
    // findAtomBySerial gives a 1-based atom index, with 0 meaning no match.
    EXPECT_EQ(molecule.findAtomBySerial(1), 0);
}

TEST(KMolecule, ReadingGivesTheMeanAndTheBounds) {
    KMolecule molecule;
    molecule.beginRead();
    molecule.addAtom(atomAt(-5, 1, 10));
    molecule.addAtom(atomAt(7, 3, -2));
    molecule.endRead();
    EXPECT_EQ(molecule.boundsCount, 2);
    // The centre is the plain mean: x (-5 + 7) / 2 = 1, y (1 + 3) / 2 = 2, z (10 - 2) / 2 = 4.
    EXPECT_FLOAT_EQ(molecule.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(molecule.centre.y, 2.0f);
    EXPECT_FLOAT_EQ(molecule.centre.z, 4.0f);
    EXPECT_EQ(molecule.minX, -5.0f);
    EXPECT_EQ(molecule.maxX, 7.0f);
    EXPECT_EQ(molecule.minZ, -2.0f);
    EXPECT_EQ(molecule.maxZ, 10.0f);
    // Here extentX is maxX - minX, 7 - (-5) = 14.
    EXPECT_FLOAT_EQ(molecule.extentX(), 14.0f);
}

TEST(KMolecule, ASingleAtomIsItsOwnCentreAndBounds) {
    KMolecule molecule;
    molecule.beginRead();
    molecule.addAtom(atomAt(1, 2, 3));
    molecule.endRead();
    EXPECT_EQ(molecule.centre.x, 1.0f);
    EXPECT_EQ(molecule.centre.z, 3.0f);
    EXPECT_EQ(molecule.minY, molecule.maxY);
    // With minX equal to maxX the extent still comes out as 2, not 0.
    EXPECT_EQ(molecule.extentX(), 2.0f);
}

TEST(KMolecule, AnEmptyReadKeepsThePreviousBoundsAndCentre) {
    KMolecule molecule;
    molecule.beginRead();
    molecule.addAtom(atomAt(3, 0, 0));
    molecule.addAtom(atomAt(9, 0, 0));
    molecule.endRead();

    molecule.clear();
    molecule.beginRead();
    molecule.endRead();
    EXPECT_EQ(molecule.atomCount(), 0);
    // No atoms gives a bounds count of 0, while minX and maxX keep 3 and 9 from the previous read.
    EXPECT_EQ(molecule.boundsCount, 0);
    EXPECT_EQ(molecule.minX, 3.0f);
    EXPECT_EQ(molecule.maxX, 9.0f);
    EXPECT_EQ(molecule.centre.x, 0.0f); // reset by beginRead, untouched by endRead

    // The next atom re-seeds the bounds rather than widening the stale ones.
    molecule.beginRead();
    molecule.addAtom(atomAt(5, 0, 0));
    // Because boundsCount was 0, the first atom sets both ends of each bound to its own
    // coordinate.
    EXPECT_EQ(molecule.minX, 5.0f);
    EXPECT_EQ(molecule.maxX, 5.0f);
}

TEST(KMolecule, AppendAtomStoresWOneAndSkipsTheStatistics) {
    KMolecule molecule;
    molecule.beginRead();
    KAtomInfo atom = atomAt(4, 5, 6, 12);
    atom.w = 0.0f;
    atom.element = 'C';
    // appendAtom writes w as 1 whatever the input holds and leaves boundsCount untouched.
    ASSERT_TRUE(molecule.appendAtom(atom));
    EXPECT_EQ(molecule.boundsCount, 0);
    const KAtomInfo* stored = molecule.atom(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->w, 1.0f);
    EXPECT_EQ(stored->element, 'C');
    EXPECT_EQ(stored->serial, 12);
    // atom() is 1-based and gives nullptr past the last atom.
    EXPECT_EQ(molecule.atom(2), nullptr);
}

TEST(KMolecule, FindAtomBySerialGivesTheFirstAtomReadSoFar) {
    KMolecule molecule;
    molecule.beginRead();
    EXPECT_EQ(molecule.findAtomBySerial(7), 0);
    molecule.addAtom(atomAt(0, 0, 0, 7));
    molecule.addAtom(atomAt(0, 0, 0, 3));
    molecule.addAtom(atomAt(0, 0, 0, 7));
    // A repeated serial resolves to the first atom carrying it, and lookup already works before
    // endRead.
    EXPECT_EQ(molecule.findAtomBySerial(7), 1);
    EXPECT_EQ(molecule.findAtomBySerial(3), 2);
    EXPECT_EQ(molecule.findAtomBySerial(4), 0);

    // A reload starts the index afresh.
    molecule.clear();
    EXPECT_EQ(molecule.findAtomBySerial(7), 0);
    molecule.addAtom(atomAt(0, 0, 0, 3));
    EXPECT_EQ(molecule.findAtomBySerial(3), 1);
}

TEST(KMolecule, InitThenAddKeepsTheExactAllocationAndGrowsBeyondIt) {
    KMolecule molecule;
    ASSERT_TRUE(molecule.initAtoms(1000));
    ASSERT_TRUE(molecule.initBonds(2));
    // initAtoms reserves exactly the count asked for, and the 1000 addAtom calls then fit without
    // regrowth.
    EXPECT_EQ(molecule.atoms().Capacity(), 1000);
    for (int i = 1; i <= 1000; ++i)
        molecule.addAtom(atomAt(float(i), 0, 0, i));
    EXPECT_EQ(molecule.atoms().Capacity(), 1000);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(molecule.addBond({i, i + 1, 's'}));
    EXPECT_EQ(molecule.bondCount(), 5);
    EXPECT_EQ(molecule.bond(5)->atom2, 6);
    // The serial index covers atoms added after initAtoms too; serial 1000 is the last atom.
    EXPECT_EQ(molecule.findAtomBySerial(1000), 1000);
}

TEST(KMolecule, ManyAtomsWithoutInitStayFindable) {
    // Appending one by one must not degrade into copying the array on every
    // tenth atom, and every serial must stay reachable.
    KMolecule molecule;
    constexpr int kAtoms = 100000;
    for (int i = 1; i <= kAtoms; ++i)
        ASSERT_TRUE(molecule.addAtom(atomAt(0, 0, 0, kAtoms - i)));
    // Capacity below three times the count shows growth in proportion to size rather than in fixed
    // steps.
    EXPECT_LT(molecule.atoms().Capacity(), 3 * kAtoms);
    // Serials run downward, so serial 0 is the last atom, index 100000, and serial 99999 the
    // first.
    EXPECT_EQ(molecule.findAtomBySerial(0), kAtoms);
    EXPECT_EQ(molecule.findAtomBySerial(kAtoms - 1), 1);
}

TEST(KMolecule, SetDisplayFlagsStoresTheValue) {
    KMolecule molecule;
    molecule.setDisplayFlags(quill::displayMode::kBallLine);
    EXPECT_EQ(molecule.displayFlags, 0x303);
}

} // namespace
