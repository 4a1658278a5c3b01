/*
 * Builds scenes from small molecules made in memory and checks what buildScene produces in each
 * display mode. Before each test the fixture puts carbon (slot 6, grey, radius 1.5) and a magenta
 * default entry of radius 1.0 into the process-wide element table. Afterwards it empties the table
 * and resets the stick radius to 0. fillChain reads atoms in between beginRead and endRead as a
 * file reader would, and vertex positions come out relative to the molecule's centre. Object
 * counts are checked against the shared expectedObjectCount formula, and every object's indices
 * against its own arrays.
 */
#include "scene/SceneBuilder.h"

#include "CommandStream.h"
#include "SceneCounts.h"
#include "base/KStr.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "scene/KScene3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

namespace mode = quill::displayMode;
using quill::test::decodeCommands;
using quill::test::DecodedCommand;

constexpr int32_t kCarbon = 'C';
// Element codes pack one or two characters with the first in the high byte, so kIron is 'F' then
// 'E'.
constexpr int32_t kIron = ('F' << 8) | 'E';
constexpr uint32_t kGrey = 0x909090;
constexpr uint32_t kMagenta = 0xFF00FF;

// Fills the process-wide element table with carbon and a default, and empties
// it again afterwards.
class SceneBuilder : public testing::Test {
protected:
    void SetUp() override {
        KArray<KAtomProperty>& table = elementTable();
        ASSERT_TRUE(table.Init(quill::elements::kElementTableSize));
        // The colour and radius given here are the ones the spheres below are drawn with.
        const KAtomProperty carbon{0, kGrey, 1.5f};
        const KAtomProperty fallback{0, kMagenta, 1.0f};
        table.Set(6, &carbon);
        table.Set(quill::elements::kDefaultSlot, &fallback);
    }
    void TearDown() override {
        elementTable().RemoveAll();
        setStickRadius(0.0f);
    }

    // Atoms 1..atoms along x, alternately carbon and of no known element (so
    // drawn with the default entry), read as a reader would.
    static void fillChain(KMolecule& molecule, int atoms) {
        molecule.clear();
        molecule.beginRead();
        for (int i = 1; i <= atoms; ++i) {
            KAtomInfo atom;
            atom.x = float(i);
            atom.y = 1.0f;
            atom.element = i % 2 == 1 ? kCarbon : 0;
            atom.serial = i;
            molecule.addAtom(atom);
        }
        molecule.endRead();
    }

    // Walks from the head, with index 1 as the first object, like the 1-based indices of the
    // arrays.
    static const KObject3D& objectAt(const KScene3D& scene, int index) {
        KObject3D* object = scene.Head();
        for (int i = 1; i < index && object; ++i)
            object = object->Next();
        EXPECT_NE(object, nullptr);
        return *object;
    }

    KMolecule molecule;
    KScene3D scene;
};

// Every bond style plus bonds that name no atom.
void addEveryBondKind(KMolecule& molecule) {
    const int n = molecule.atomCount();
    // Type 0 and 'x' are not among the named bond styles.
    for (int32_t type : {int32_t('s'), int32_t('d'), int32_t('t'), int32_t('a'), 0, int32_t('x')})
        molecule.addBond({1, 2, type});
    // Atoms 0, n + 1 and -4 do not exist, so these three bonds must be skipped without drawing.
    molecule.addBond({3, 0, 's'});
    molecule.addBond({3, n + 1, 's'});
    molecule.addBond({-4, 2, 'd'});
}

class SceneBuilderModes : public SceneBuilder, public testing::WithParamInterface<int32_t> {};

TEST_P(SceneBuilderModes, ObjectCountsFollowTheModeAndEveryObjectIsSound) {
    fillChain(molecule, 12);
    addEveryBondKind(molecule);
    molecule.setDisplayFlags(GetParam());
    buildScene(molecule, scene);
    EXPECT_EQ(scene.ObjectCount(), quill::test::expectedObjectCount(molecule));
    int walked = 0;
    for (const KObject3D& object : scene) {
        EXPECT_TRUE(quill::test::indicesAreValid(object));
        ++walked;
    }
    EXPECT_EQ(walked, scene.ObjectCount());

    // Rebuilding starts from scratch.
    buildScene(molecule, scene);
    EXPECT_EQ(scene.ObjectCount(), quill::test::expectedObjectCount(molecule));
}

INSTANTIATE_TEST_SUITE_P(SceneBuilder, SceneBuilderModes,
                         testing::Values(mode::kSphere, mode::kLineLabel, mode::kBallLine,
                                         mode::kBallCylinder, mode::kTranslucent,
                                         mode::kVolume));

TEST_F(SceneBuilder, TheFormulaGivesTheModeCounts) {
    fillChain(molecule, 10);
    for (int i = 1; i < 10; ++i)
        molecule.addBond({i, i + 1, 's'});
    molecule.addBond({1, 10, 'a'});
    const int n = 10;
    const int m = 10;
    molecule.setDisplayFlags(mode::kSphere);
    // With 10 atoms and 10 bonds (nine single, one 'a'), spheres give n = 10. Cylinders add one
    // per bond, n + m = 20. Lines give one object per single bond plus 20 pieces for the 'a' bond:
    // 10 + 9 + 20 = 39.
    EXPECT_EQ(quill::test::expectedObjectCount(molecule), n);
    molecule.setDisplayFlags(mode::kBallCylinder);
    EXPECT_EQ(quill::test::expectedObjectCount(molecule), n + m);
    molecule.setDisplayFlags(mode::kBallLine);
    EXPECT_EQ(quill::test::expectedObjectCount(molecule), n + (m - 1) + 20);
}

TEST_F(SceneBuilder, AnEmptyMoleculeGivesAnEmptyScene) {
    fillChain(molecule, 3);
    molecule.setDisplayFlags(mode::kBallLine);
    buildScene(molecule, scene);
    ASSERT_EQ(scene.ObjectCount(), 3);
    // Rebuilding from a molecule with no atoms leaves nothing of the earlier build.
    fillChain(molecule, 0);
    buildScene(molecule, scene);
    EXPECT_EQ(scene.ObjectCount(), 0);
    EXPECT_EQ(scene.Head(), nullptr);
}

TEST_F(SceneBuilder, SpheresAreCentredAndColouredByElement) {
    fillChain(molecule, 3); // centre (2, 1, 0)
    molecule.setDisplayFlags(mode::kSphere);
    buildScene(molecule, scene);
    ASSERT_EQ(scene.ObjectCount(), 3);
    const KObject3D& carbon = objectAt(scene, 1);
    // Atom 1 is at (1,1,0); less the centre (2,1,0) that is (-1,0,0).
    EXPECT_EQ(carbon.vertices.Get(1)->x, -1.0f);
    EXPECT_EQ(carbon.vertices.Get(1)->y, 0.0f);
    EXPECT_FLOAT_EQ(carbon.vertices.Get(2)->z, 1.5f); // full radius
    EXPECT_EQ(carbon.material.colour, kGrey);
    // A plain block: three words after the command word.
    EXPECT_EQ(carbon.commands.Count(), 1 + 3 + 3);
    EXPECT_EQ(*carbon.commands.Get(1), 0x40E);
    // No known element: the default entry.
    EXPECT_EQ(objectAt(scene, 2).material.colour, kMagenta);
    EXPECT_FLOAT_EQ(objectAt(scene, 2).vertices.Get(3)->x, 1.0f); // radius 1 about x = 0
}

TEST_F(SceneBuilder, TranslucentSpheresCarryAFullRecordAndSoDoTheBonds) {
    fillChain(molecule, 2);
    molecule.addBond({1, 2, 's'});
    molecule.setDisplayFlags(mode::kTranslucent);
    buildScene(molecule, scene);
    ASSERT_EQ(scene.ObjectCount(), 3);
    const auto words = objectAt(scene, 1).commands.Items();
    ASSERT_GE(words.size(), 10u);
    // Translucent mode writes the 0xF block: flags, the element's colour in both colour words,
    // translucency 50 and six zeros.
    EXPECT_EQ(std::vector<int32_t>(words.begin(), words.begin() + 10),
              (std::vector<int32_t>{0x40E, 0xF, int32_t(kGrey), int32_t(kGrey), 50, 0, 0, 0, 0,
                                    0}));
    // The atom material is shared, so the bond line keeps the translucency.
    const KObject3D& bond = objectAt(scene, 3);
    EXPECT_EQ(bond.material.translucency, 50);
    EXPECT_EQ(bond.material.colour, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(objectAt(scene, 1).vertices.Get(2)->z, 1.5f); // full radius
}

TEST_F(SceneBuilder, LabelsShrinkAboveEightyAtoms) {
    // Label size drops from 18 to 12 once a molecule has more than 80 atoms. The operands are
    // vertex 1, font 0, size, alignment 0 and text 1.
    for (const auto& [atoms, size] : {std::pair{80, 18}, std::pair{81, 12}}) {
        fillChain(molecule, atoms);
        molecule.setDisplayFlags(mode::kLineLabel);
        buildScene(molecule, scene);
        ASSERT_EQ(scene.ObjectCount(), atoms);
        const quill::test::DecodedStream stream = decodeCommands(*scene.Head());
        ASSERT_TRUE(stream.wellFormed);
        ASSERT_EQ(stream.commands.size(), 1u);
        EXPECT_EQ(stream.commands[0].operands, (std::vector<int32_t>{1, 0, size, 0, 1})) << atoms;
        EXPECT_EQ(scene.Head()->material.colour, 0xFFFFFFu);
    }
}

// Iron's slot was never filled, so its empty entry gives colour 0 and radius 0 rather than the
// default entry's.
TEST_F(SceneBuilder, AnElementWithAnEmptySlotIsBlackWithRadiusZero) {
    molecule.beginRead();
    KAtomInfo iron;
    iron.element = kIron;
    molecule.addAtom(iron);
    molecule.endRead();
    buildScene(molecule, scene);
    ASSERT_EQ(scene.ObjectCount(), 1);
    EXPECT_EQ(scene.Head()->material.colour, 0u);
    EXPECT_EQ(scene.Head()->vertices.Get(2)->z, 0.0f);
}

TEST_F(SceneBuilder, LabelTextsFollowTheElementCode) {
    molecule.beginRead();
    for (int32_t element : {kCarbon, kIron, ('L' << 8) | 'P', 0, ('1' << 8) | 'H'}) {
        KAtomInfo atom;
        atom.element = element;
        molecule.addAtom(atom);
    }
    molecule.endRead();
    molecule.setDisplayFlags(mode::kLineLabel);
    buildScene(molecule, scene);
    std::vector<std::string> labels;
    for (const KObject3D& object : scene)
        labels.emplace_back(object.labels->Get(1)->CStr());
    // A first character stays as it is and a second is lower-cased; element 0 gives an empty text.
    EXPECT_EQ(labels, (std::vector<std::string>{"C", "Fe", "Lp", "", "1h"}));
}

TEST_F(SceneBuilder, CylinderRadiiFollowTheBondType) {
    fillChain(molecule, 2);
    for (int32_t type : {'d', 'a', 's', 't'})
        molecule.addBond({1, 2, type});
    molecule.setDisplayFlags(mode::kBallCylinder);
    buildScene(molecule, scene);
    ASSERT_EQ(scene.ObjectCount(), 6);
    // With the stick radius 0 the built-in radii apply, in the ratios 1 : 2 : 3 : 5 for 's', 'd',
    // 't' and 'a'.
    const float expected[] = {0.05f, 0.125f, 0.025f, 0.075f};
    for (int i = 0; i < 4; ++i) {
        const KObject3D& cylinder = objectAt(scene, 3 + i);
        const KVector4& centre = *cylinder.vertices.Get(1);
        const KVector4& rim = *cylinder.vertices.Get(3);
        const float radius = std::hypot(rim.x - centre.x, rim.y - centre.y, rim.z - centre.z);
        EXPECT_NEAR(radius, expected[i], 1e-6f) << i;
        EXPECT_EQ(cylinder.commandCount, 144);
        // The shared atom material has bit 0 set by now: every triangle has a block.
        for (const DecodedCommand& command : decodeCommands(cylinder).commands)
            EXPECT_EQ(command.block.size(), 3u);
    }
    // Half-radius spheres in this mode.
    EXPECT_FLOAT_EQ(objectAt(scene, 1).vertices.Get(2)->z, 0.75f);
}

// Straight-line distance between the x, y and z of two points; w plays no part.
float distanceBetween(const KVector4& a, const KVector4& b) {
    return std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
}

// The radius of a sphere object (centre and surface vertex) or of a
// cylinder (the centre of one end and a point of its rim).
float sphereRadius(const KObject3D& sphere) {
    return distanceBetween(*sphere.vertices.Get(1), *sphere.vertices.Get(2));
}
float cylinderRadius(const KObject3D& cylinder) {
    return distanceBetween(*cylinder.vertices.Get(1), *cylinder.vertices.Get(3));
}

// Ball radii replace half the radius in the ball modes only, for the
// elements that have one; the stick radius sets single-bond cylinders and
// the other types keep their ratio to it.
TEST_F(SceneBuilder, BallAndStickRadiiComeFromTheElementTable) {
    // Carbon's ballRadius of 0.4 replaces its half radius of 0.75 in the two ball modes. The
    // default entry, with no ball radius, keeps half of 1.0; sphere and translucent modes keep
    // full radii.
    KAtomProperty carbon = *elementTable().Get(6);
    carbon.ballRadius = 0.4f;
    elementTable().Set(6, &carbon);
    setStickRadius(0.15f);
    fillChain(molecule, 2); // a carbon and an atom of the default entry
    for (int32_t type : {int32_t('s'), int32_t('d'), int32_t('t'), int32_t('a'), 0})
        molecule.addBond({1, 2, type});
    const struct {
        int32_t mode;
        float carbon, other;
    } balls[] = {
        {mode::kBallCylinder, 0.4f, 0.5f}, {mode::kBallLine, 0.4f, 0.5f},
        {mode::kSphere, 1.5f, 1.0f},       {mode::kTranslucent, 1.5f, 1.0f},
    };
    for (const auto& b : balls) {
        molecule.setDisplayFlags(b.mode);
        buildScene(molecule, scene);
        EXPECT_NEAR(sphereRadius(objectAt(scene, 1)), b.carbon, 1e-6f) << b.mode;
        EXPECT_NEAR(sphereRadius(objectAt(scene, 2)), b.other, 1e-6f) << b.mode;
    }
    molecule.setDisplayFlags(mode::kBallCylinder);
    buildScene(molecule, scene);
    ASSERT_EQ(scene.ObjectCount(), 2 + 5);
    // A stick radius of 0.15 times 1, 2, 3 and 5 for 's', 'd', 't' and 'a'; type 0 is drawn as
    // thick as a single bond.
    const float sticks[] = {0.15f, 0.3f, 0.45f, 0.75f, 0.15f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(cylinderRadius(objectAt(scene, 3 + i)), sticks[i], 1e-6f) << i;
}

// Bonds found by distance come after the file's, as single bond lines; a
// pair the file bonds is not drawn twice.
TEST_F(SceneBuilder, BondsByDistanceJoinTheFilesBondsWhenAsked) {
    KAtomProperty carbon = *elementTable().Get(6);
    carbon.covalentRadius = 0.76f;
    elementTable().Set(6, &carbon);
    molecule.clear();
    molecule.beginRead();
    // Carbons sit at 0, 1.5, 3 and 9 with covalent radius 0.76. The file bonds atoms 1 and 2, and
    // only the pair 2-3, 1.5 apart, is added by distance, since 1-2 is not drawn twice.
    for (float x : {0.0f, 1.5f, 3.0f, 9.0f}) {
        KAtomInfo atom;
        atom.x = x;
        atom.element = kCarbon;
        molecule.addAtom(atom);
    }
    molecule.endRead();
    molecule.addBond({2, 1, 'd'});
    molecule.setDisplayFlags(mode::kBallLine);
    buildScene(molecule, scene);
    EXPECT_EQ(scene.ObjectCount(), 4 + 1);
    buildScene(molecule, scene, {.bonds = quill::BondSource::FileAndDistance});
    ASSERT_EQ(scene.ObjectCount(), 4 + 2);
    const KObject3D& found = objectAt(scene, 6);
    EXPECT_EQ(found.commands.Count(), 3); // one line: a single bond
    // Vertices are relative to the molecule's centre, so adding it back recovers the atoms' x.
    EXPECT_EQ(found.vertices.Get(1)->x + molecule.centre.x, 1.5f);
    EXPECT_EQ(found.vertices.Get(2)->x + molecule.centre.x, 3.0f);
}

TEST_F(SceneBuilder, BallLineBondStyles) {
    fillChain(molecule, 2);
    molecule.addBond({1, 2, 's'});
    molecule.addBond({1, 2, 0});
    molecule.setDisplayFlags(mode::kBallLine);
    buildScene(molecule, scene);
    // Two atoms, one object for the 's' bond and 20 segmented pieces for the type 0 bond.
    ASSERT_EQ(scene.ObjectCount(), 2 + 1 + 20);
    const KObject3D& single = objectAt(scene, 3);
    EXPECT_EQ(single.commands.Count(), 3); // one line, no block
    EXPECT_EQ(single.material.colour, 0xFFFFFFu);
    // Segmented pieces: one line white throughout, the other black on even pieces.
    for (int piece = 0; piece < 20; ++piece) {
        const quill::test::DecodedStream stream = decodeCommands(objectAt(scene, 4 + piece));
        ASSERT_TRUE(stream.wellFormed);
        ASSERT_EQ(stream.commands.size(), 2u);
        EXPECT_EQ(stream.commands[0].block[1], 0xFFFFFF);
        EXPECT_EQ(stream.commands[1].block[1], piece % 2 == 0 ? 0 : 0xFFFFFF) << piece;
    }
}

TEST_F(SceneBuilder, BondsNamingNoAtomDrawNothing) {
    fillChain(molecule, 3);
    molecule.addBond({3, 0, 's'});
    molecule.addBond({3, 4, 's'});
    molecule.addBond({0, 0, 'd'});
    molecule.setDisplayFlags(mode::kBallCylinder);
    buildScene(molecule, scene);
    // Only the three atom objects: no bond names two existing atoms.
    EXPECT_EQ(scene.ObjectCount(), 3);
}

TEST_F(SceneBuilder, VolumeBoxesSpanTheFullRadius) {
    fillChain(molecule, 1); // one carbon of radius 1.5, centred at the origin
    molecule.setDisplayFlags(mode::kVolume);
    buildScene(molecule, scene);
    ASSERT_EQ(scene.ObjectCount(), 1);
    const KObject3D& box = *scene.Head();
    // Opcode, twelve vertex indices and two trailing words make 15, with no block.
    EXPECT_EQ(box.commands.Count(), 15);
    EXPECT_EQ(box.material.colour, kGrey);
    // The corners lie at ±1.5 on every axis: carbon's full radius, not half of it.
    for (int corner = 5; corner <= 12; ++corner) {
        const KVector4& v = *box.vertices.Get(corner);
        EXPECT_EQ(std::fabs(v.x), 1.5f);
        EXPECT_EQ(std::fabs(v.y), 1.5f);
        EXPECT_EQ(std::fabs(v.z), 1.5f);
    }
}

} // namespace
