// Bonds found by distance: the rules on small hand-made molecules, the grid
// against measuring every pair, and broken input.
#include "molecule/DistanceBonds.h"

#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using quill::AtomVariant;
using quill::findBondsByDistance;

constexpr int32_t kHydrogen = 'H';
constexpr int32_t kCarbon = 'C';
constexpr int32_t kOxygen = 'O';
constexpr int32_t kUnknown = ('X' << 8) | 'X'; // the default entry: no covalent radius

using Pairs = std::set<std::pair<int, int>>;

Pairs pairsOf(const std::vector<KBondInfo>& bonds) {
    Pairs pairs;
    for (const KBondInfo& bond : bonds)
        pairs.insert({std::min(bond.atom1, bond.atom2), std::max(bond.atom1, bond.atom2)});
    return pairs;
}

// Hydrogen 0.31, carbon 0.76, oxygen 0.66, sulphur 1.05, potassium 2.03
// (covalent radii); the default entry has none.
class DistanceBonds : public testing::Test {
protected:
    void SetUp() override {
        KArray<KAtomProperty>& table = elementTable();
        ASSERT_TRUE(table.Init(quill::elements::kElementTableSize));
        const KAtomProperty hydrogen{0, 0xFFFFFF, 1.1f, 0.0f, 0.31f};
        const KAtomProperty carbon{0, 0x909090, 1.7f, 0.0f, 0.76f};
        const KAtomProperty oxygen{0, 0x0000FF, 1.52f, 0.0f, 0.66f};
        const KAtomProperty sulphur{0, 0x00FFFF, 1.8f, 0.0f, 1.05f};
        const KAtomProperty potassium{0, 0xFF80FF, 2.75f, 0.0f, 2.03f};
        const KAtomProperty fallback{0, 0xFF00FF, 1.5f};
        table.Set(1, &hydrogen);
        table.Set(6, &carbon);
        table.Set(8, &oxygen);
        table.Set(16, &sulphur);
        table.Set(19, &potassium);
        table.Set(quill::elements::kDefaultSlot, &fallback);
        molecule.clear();
        molecule.beginRead();
    }
    void TearDown() override { elementTable().RemoveAll(); }

    int Add(int32_t element, float x, float y = 0.0f, float z = 0.0f, AtomVariant variant = {}) {
        KAtomInfo atom;
        atom.x = x;
        atom.y = y;
        atom.z = z;
        atom.element = element;
        atom.serial = molecule.atomCount() + 1;
        molecule.addAtom(atom, variant);
        return molecule.atomCount();
    }

    Pairs Found() { return pairsOf(findBondsByDistance(molecule)); }

    KMolecule molecule;
};

TEST_F(DistanceBonds, TwoAtomsBondBetweenTheShortestAndTheSumOfRadiiAndTolerance) {
    // Carbon-carbon: above 0.4 and below 0.76 + 0.76 + 0.45 = 1.97.
    const struct {
        int32_t element;
        float distance;
        bool bonded;
    } cases[] = {
        {kCarbon, 1.54f, true},   {kCarbon, 1.96f, true},    {kCarbon, 1.98f, false},
        {kCarbon, 0.41f, true},   {kCarbon, 0.39f, false},   {kCarbon, 0.0f, false},
        {kOxygen, 1.86f, true},   {kOxygen, 1.88f, false}, // 0.76 + 0.66 + 0.45 = 1.87
        {kUnknown, 1.0f, false},                           // no covalent radius: no bonds
        {kHydrogen, 1.09f, true}, {kHydrogen, 1.53f, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Add(kCarbon, 0.0f);
        Add(c.element, 0.0f, c.distance, 0.0f);
        const Pairs expected = c.bonded ? Pairs{{1, 2}} : Pairs{};
        EXPECT_EQ(Found(), expected) << c.element << " at " << c.distance;
    }
}

TEST_F(DistanceBonds, BondsAreNewSingleBondsInAtomOrder) {
    // A chain of four carbons, listed out of order along x.
    Add(kCarbon, 4.5f);
    Add(kCarbon, 0.0f);
    Add(kCarbon, 3.0f);
    Add(kCarbon, 1.5f);
    const std::vector<KBondInfo> bonds = findBondsByDistance(molecule);
    ASSERT_EQ(bonds.size(), 3u);
    const int32_t expected[3][2] = {{1, 3}, {2, 4}, {3, 4}};
    for (size_t i = 0; i < bonds.size(); ++i) {
        EXPECT_EQ(bonds[i].atom1, expected[i][0]) << i;
        EXPECT_EQ(bonds[i].atom2, expected[i][1]) << i;
        EXPECT_EQ(bonds[i].bondType, 's');
    }
}

TEST_F(DistanceBonds, AHydrogenTakesItsShortestBondOnly) {
    const int c1 = Add(kCarbon, 0.0f);
    const int c2 = Add(kCarbon, 1.9f);          // bonded to c1 (1.9 < 1.97)
    const int h = Add(kHydrogen, 0.9f, 0.6f);   // 1.08 from c1, 1.17 from c2
    const int h2 = Add(kHydrogen, 2.2f, 0.75f); // 0.81 from c2, 1.31 from h
    // A hydrogen molecule: each is the other's shortest.
    const int h3 = Add(kHydrogen, 10.0f);
    const int h4 = Add(kHydrogen, 10.74f);
    EXPECT_EQ(Found(), (Pairs{{c1, c2}, {c1, h}, {c2, h2}, {h3, h4}}));
}

TEST_F(DistanceBonds, TheFilesBondsStayAndAreNotFoundAgain) {
    const int c1 = Add(kCarbon, 0.0f);
    const int c2 = Add(kCarbon, 1.5f);
    const int c3 = Add(kCarbon, 3.0f);
    const int h = Add(kHydrogen, 0.0f, 1.0f); // 1.0 from c1
    molecule.addBond({c2, c1, 'd'});
    molecule.addBond({h, c3, 's'});  // the file bonds the hydrogen far away
    molecule.addBond({c3, 99, 's'}); // names no atom: ignored
    EXPECT_EQ(Found(), (Pairs{{c2, c3}}));
}

TEST_F(DistanceBonds, OverlaidCopiesDoNotBondToEachOther) {
    // Models: the same two carbons in model 1 and model 2, 0.5 A apart.
    const int a1 = Add(kCarbon, 0.0f, 0.0f, 0.0f, {1, 0});
    const int b1 = Add(kCarbon, 1.5f, 0.0f, 0.0f, {1, 0});
    const int a2 = Add(kCarbon, 0.0f, 0.5f, 0.0f, {2, 0});
    const int b2 = Add(kCarbon, 1.5f, 0.5f, 0.0f, {2, 0});
    // Alternate locations: a side chain atom at A and at B, bonded to a
    // shared atom each, never to each other.
    const int shared = Add(kCarbon, 10.0f, 0.0f, 0.0f, {1, 0});
    const int atA = Add(kCarbon, 11.5f, 0.0f, 0.0f, {1, 'A'});
    const int atB = Add(kCarbon, 11.5f, 0.8f, 0.0f, {1, 'B'});
    const int nextA = Add(kCarbon, 13.0f, 0.0f, 0.0f, {1, 'A'});
    EXPECT_EQ(Found(), (Pairs{{a1, b1}, {a2, b2}, {shared, atA}, {shared, atB}, {atA, nextA}}));
}

TEST_F(DistanceBonds, AtomsWithoutAFinitePositionBondWithNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int c1 = Add(kCarbon, 0.0f);
    const int c2 = Add(kCarbon, 1.5f);
    Add(kCarbon, nan);
    Add(kCarbon, 1.0f, inf);
    // Far out, beyond where cells are counted: they share the outermost
    // cells, and only their distance counts.
    const int far1 = Add(kCarbon, 3e38f);
    const int far2 = Add(kCarbon, 3e38f, 1.5f);
    Add(kCarbon, 1e30f);
    Add(kCarbon, -3e38f, -3e38f, -3e38f);
    EXPECT_EQ(Found(), (Pairs{{c1, c2}, {far1, far2}}));
}

TEST_F(DistanceBonds, AtomsPiledIntoOneCellAreLeftOutAndTheRestStillBond) {
    for (int i = 0; i < quill::distancebonds::kMostAtomsPerCell + 50; ++i)
        Add(kCarbon, 50.0f + 0.001f * float(i % 3));
    const int c1 = Add(kCarbon, 0.0f);
    const int c2 = Add(kCarbon, 1.5f);
    EXPECT_EQ(Found(), (Pairs{{c1, c2}}));
}

// Every pair measured, with the same rules: what the grid must find. A
// hydrogen keeps its nearest partner, two hydrogens bond when each is the
// other's nearest.
Pairs everyPair(const KMolecule& molecule) {
    const auto radius = [](const KAtomInfo& atom) {
        return lookupAtomProperty(atomicNumberOf(atom.element)).covalentRadius;
    };
    const auto isHydrogen = [](const KAtomInfo& atom) { return atomicNumberOf(atom.element) == 1; };
    Pairs heavy;
    std::vector<std::pair<float, std::pair<int, int>>> hydrogen;
    const int n = molecule.atomCount();
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const KAtomInfo& a = *molecule.atom(i);
            const KAtomInfo& b = *molecule.atom(j);
            if (!(radius(a) > 0.0f && radius(b) > 0.0f) ||
                !quill::canMeet(molecule.variantOf(i), molecule.variantOf(j)))
                continue;
            const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            const float squared = dx * dx + dy * dy + dz * dz;
            const float longest = radius(a) + 0.45f + radius(b);
            if (!(squared < longest * longest && squared > 0.4f * 0.4f))
                continue;
            if (isHydrogen(a) || isHydrogen(b))
                hydrogen.push_back({squared, {i, j}});
            else
                heavy.insert({i, j});
        }
    // Each hydrogen's nearest partner (the lower index of two as near).
    std::map<int, std::pair<float, int>> nearest;
    for (const auto& [squared, pair] : hydrogen)
        for (const auto& [atom, partner] : {pair, std::pair{pair.second, pair.first}}) {
            if (!isHydrogen(*molecule.atom(atom)))
                continue;
            const auto found = nearest.find(atom);
            if (found == nearest.end() || std::pair{squared, partner} < found->second)
                nearest[atom] = {squared, partner};
        }
    const auto takes = [&](int atom, int partner) {
        return !isHydrogen(*molecule.atom(atom)) || nearest[atom].second == partner;
    };
    for (const auto& [squared, pair] : hydrogen)
        if (takes(pair.first, pair.second) && takes(pair.second, pair.first))
            heavy.insert(pair);
    return heavy;
}

TEST_F(DistanceBonds, TheGridFindsWhatMeasuringEveryPairFinds) {
    uint64_t seed = 7;
    const auto next = [&seed](float low, float high) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * float(seed >> 40) / float(1ull << 24);
    };
    const int32_t elements[] = {kCarbon, kCarbon, kOxygen, kHydrogen, kHydrogen, kUnknown};
    // 1500 atoms at about the density of water, around the origin (so that
    // cells on both sides of zero are used), in two models and with a few
    // alternate locations; a few of them sulphur and potassium, whose longer
    // bonds reach past the neighbouring cells.
    for (int i = 0; i < 1500; ++i) {
        const AtomVariant variant{i % 7 == 0 ? 2 : 1, i % 11 == 0 ? char('A' + i % 2) : char(0)};
        const int32_t element = i % 41 == 0 ? 'K' : i % 23 == 0 ? 'S' : elements[i % 6];
        Add(element, next(-12, 12), next(-12, 12), next(-12, 12), variant);
    }
    molecule.endRead();
    const Pairs expected = everyPair(molecule);
    EXPECT_GT(expected.size(), 500u);
    EXPECT_EQ(Found(), expected);
    // A stray atom far away makes the box of cells far larger than the
    // atoms need: its cells share slots, and nothing changes.
    Add(kCarbon, 1.0e6f, 3.0f, -2.0f, {1, 0});
    EXPECT_EQ(Found(), expected);
}

} // namespace
