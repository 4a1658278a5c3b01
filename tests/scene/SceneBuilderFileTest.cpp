// buildScene over molecules read from real files: every mode gives the object
// count its formula says, and every object's commands name only what exists.
#include "scene/SceneBuilder.h"

#include "CommandStream.h"
#include "SceneCounts.h"
#include "TestData.h"
#include "base/KStr.h"
#include "molecule/AtomPropertyLoader.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "molecule/MoleculeFile.h"
#include "scene/KScene3D.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>

namespace {

namespace mode = quill::displayMode;

// Each case pairs a file from the shared readers data with one display mode. The element table is
// loaded once for the suite from atoms.ini and emptied after it.
class SceneBuilderFile
    : public testing::TestWithParam<std::tuple<std::string, int32_t>> {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(loadAtomProperties(KStr(QUILL_SOURCE_DIR "/data/atoms.ini")));
    }
    static void TearDownTestSuite() { elementTable().RemoveAll(); }
};

TEST_P(SceneBuilderFile, ObjectCountsFollowTheFormula) {
    const auto& [name, flags] = GetParam();
    const std::filesystem::path path = quill::test::testDataFile("readers/" + name);
    // An empty path means the shared file is absent, and the case is skipped rather than failed.
    if (path.empty())
        GTEST_SKIP() << "shared test file readers/" << name << " is missing";
    KMolecule molecule;
    // Any recognised format is accepted; only Unsupported fails.
    ASSERT_NE(quill::readMoleculeFile(molecule, KStr::Utf8(path.string()), nullptr),
              quill::MoleculeFormat::Unsupported);
    ASSERT_GT(molecule.atomCount(), 0);
    molecule.setDisplayFlags(flags);

    KScene3D scene;
    buildScene(molecule, scene);
    const int atoms = molecule.atomCount(), bonds = molecule.bondCount();
    const int expected = quill::test::expectedObjectCount(molecule);
    EXPECT_EQ(scene.ObjectCount(), expected);
    // These are bounds on the formula itself: one object per atom in sphere and volume modes, at
    // most one more per bond with cylinders, and at most 20 pieces per bond when bonds are lines.
    switch (flags) {
    case mode::kSphere:
    case mode::kVolume:
        EXPECT_EQ(expected, atoms);
        break;
    case mode::kBallCylinder:
        EXPECT_LE(expected, atoms + bonds);
        break;
    default: // bonds as lines: up to 20 pieces each
        EXPECT_LE(expected, atoms + 20 * bonds);
        break;
    }
    // Every object's command indices must name entries that exist in that object.
    for (const KObject3D& object : scene)
        ASSERT_TRUE(quill::test::indicesAreValid(object));
}

INSTANTIATE_TEST_SUITE_P(
    SharedFiles, SceneBuilderFile,
    testing::Combine(testing::Values("aspirin.mol", "water.hin", "tiny.pdb", "1hpv.hin",
                                     "small02_br.mld"),
                     testing::Values(mode::kSphere, mode::kLineLabel, mode::kBallLine,
                                     mode::kBallCylinder, mode::kTranslucent, mode::kVolume)),
    [](const auto& info) {
        // Names join the file and the mode number, with every non-alphanumeric character, such as
        // the dot, turned into an underscore.
        std::string name = std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param));
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
