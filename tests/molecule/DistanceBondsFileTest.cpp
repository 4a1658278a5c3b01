// Bonds found by distance in real files, against the bonds other programs
// wrote for the same structures.
#include "molecule/DistanceBonds.h"

#include "TestData.h"
#include "base/KStr.h"
#include "molecule/AtomPropertyLoader.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "molecule/MoleculeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Pairs = std::set<std::pair<int, int>>;

Pairs pairsOf(std::span<const KBondInfo> bonds) {
    Pairs pairs;
    for (const KBondInfo& bond : bonds)
        if (bond.atom1 != bond.atom2)
            pairs.insert({std::min(bond.atom1, bond.atom2), std::max(bond.atom1, bond.atom2)});
    return pairs;
}

class DistanceBondsOnFiles : public testing::Test {
protected:
    static void SetUpTestSuite() { loadAtomProperties(KStr::Utf8(QUILL_SHIPPED_ATOMS_INI)); }
    static void TearDownTestSuite() { elementTable().RemoveAll(); }

    // Reads a shared test file; false (and the test skipped) when it is
    // missing.
    static bool Read(const char* name, KMolecule& molecule) {
        const fs::path file = quill::test::testDataFile(fs::path("readers") / name);
        if (file.empty() || !fs::exists(file))
            return false;
        quill::readMoleculeFile(molecule, KStr::Utf8(file.string()), nullptr);
        return molecule.atomCount() > 0;
    }

    // The bonds found by distance among a molecule's atoms alone, without
    // the file's bonds.
    static Pairs FoundAmongTheAtoms(const KMolecule& read) {
        KMolecule atoms;
        atoms.beginRead();
        for (int i = 1; i <= read.atomCount(); ++i)
            atoms.addAtom(*read.atom(i), read.variantOf(i));
        atoms.endRead();
        return pairsOf(quill::findBondsByDistance(atoms));
    }

    // A known element other than hydrogen. (Old files name hydrogens '1H',
    // '2H' from column 13, which is no element.)
    static bool IsHeavy(const KMolecule& molecule, int atom) {
        const int slot = atomicNumberOf(molecule.atom(atom)->element);
        return slot >= 2 && slot <= quill::elements::kLastElement;
    }
};

// Small molecules whose files list every bond: their atoms alone give
// exactly those bonds.
TEST_F(DistanceBondsOnFiles, MolFilesWithoutTheirBondBlockGiveTheFilesBonds) {
    for (const char* name : {"caffeine.mol", "benzene.mol", "aspirin.mol"}) {
        KMolecule read;
        if (!Read(name, read))
            GTEST_SKIP() << "shared test file " << name << " is missing (QUILL_TESTDATA)";
        const Pairs found = FoundAmongTheAtoms(read);
        EXPECT_EQ(found, pairsOf(read.bonds().Items())) << name;
        std::printf("[ bonds    ] %s: %zu by distance, %d in the file\n", name, found.size(),
                    read.bondCount());
    }
}

// PDB files whose CONECT records bond their ligands (and metal ions)
// completely: the bonds found by distance hold every CONECT bond between
// heavy atoms. (odd01.pdb is left out: its CONECT records join atoms 2.7 and
// 3.5 A apart on purpose.)
TEST_F(DistanceBondsOnFiles, FoundBondsHoldEveryConectBondBetweenHeavyAtoms) {
    for (const char* name :
         {"1hpv.pdb", "1A1F.pdb", "3al1.pdb", "pdb3p3w.pdb", "small02.pdb", "tiny.pdb"}) {
        KMolecule read;
        if (!Read(name, read))
            GTEST_SKIP() << "shared test file " << name << " is missing (QUILL_TESTDATA)";
        const Pairs found = FoundAmongTheAtoms(read);
        int heavy = 0;
        for (const auto& [a, b] : pairsOf(read.bonds().Items())) {
            if (!IsHeavy(read, a) || !IsHeavy(read, b))
                continue;
            ++heavy;
            EXPECT_TRUE(found.count({a, b}))
                << name << ": no bond between atoms " << read.atom(a)->serial << " and "
                << read.atom(b)->serial;
        }
        EXPECT_GT(heavy, 0) << name;
        std::printf("[ bonds    ] %s: %zu found by distance, holding the %d CONECT bonds "
                    "between heavy atoms\n",
                    name, found.size(), heavy);
    }
}

// The MLD files were written by another program from the same structures,
// with their bonds: the PDB files' CONECT bonds and those found by distance
// come within half a percent of them.
TEST_F(DistanceBondsOnFiles, ProteinBondsMatchThoseAnotherProgramWrote) {
    for (const auto& [pdbName, mldName] :
         {std::pair{"pdb3p3w.pdb", "pdb3p3w.mld"}, std::pair{"1hpv.pdb", "1hpv.mld"}}) {
        KMolecule pdb;
        KMolecule mld;
        if (!Read(pdbName, pdb) || !Read(mldName, mld))
            GTEST_SKIP() << "shared test file " << pdbName << " or " << mldName
                         << " is missing (QUILL_TESTDATA)";
        ASSERT_EQ(pdb.atomCount(), mld.atomCount());
        const std::vector<KBondInfo> found = quill::findBondsByDistance(pdb);
        Pairs ours = pairsOf(pdb.bonds().Items());
        const size_t fromFile = ours.size();
        const Pairs byDistance = pairsOf(found);
        ours.insert(byDistance.begin(), byDistance.end());
        const Pairs theirs = pairsOf(mld.bonds().Items());
        std::vector<std::pair<int, int>> differ;
        std::set_symmetric_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                                      std::back_inserter(differ));
        std::printf("[ bonds    ] %s: %zu bonds (%zu CONECT + %zu by distance); %s: %zu; "
                    "%zu in one only\n",
                    pdbName, ours.size(), fromFile, found.size(), mldName, theirs.size(),
                    differ.size());
        EXPECT_LE(double(differ.size()), 0.005 * double(theirs.size())) << pdbName;
    }
}

} // namespace
