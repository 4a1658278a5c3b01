// The camera fitted to a newly read molecule: small molecules are framed as
// they always were; large ones move the eye out, so that nothing lies behind
// it or near it, and show the same width from there.
#include "app/CameraFit.h"

#include "app/HeadlessView.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "raster/KRenderer.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

// The width the view shows at the centre.
double visibleWidth(const quill::CameraFit& fit) {
    return 2.0 * fit.distance * std::tan(fit.zoomAngle * kDegrees);
}

class CameraFit : public testing::Test {
protected:
    void SetUp() override {
        KArray<KAtomProperty>& table = elementTable();
        ASSERT_TRUE(table.Init(quill::elements::kElementTableSize));
        const KAtomProperty carbon{0, 0x909090, 1.7f, 0.425f, 0.76f};
        table.Set(6, &carbon);
    }
    void TearDown() override { elementTable().RemoveAll(); }

    // Carbon atoms at the given points, read as a reader would.
    void Read(const std::vector<KAtomInfo>& atoms) {
        molecule.clear();
        molecule.beginRead();
        for (KAtomInfo atom : atoms) {
            atom.element = 'C';
            molecule.addAtom(atom);
        }
        molecule.endRead();
    }

    KMolecule molecule;
};

TEST_F(CameraFit, SmallMoleculesKeepTheirFraming) {
    // X extent 10 (extentX 12): zoom trunc(13.2) = 13 at distance 55.
    Read({{0, 0, 0}, {10, 0, 0}, {5, 3, -2}});
    quill::CameraFit fit = quill::fitCamera(molecule);
    EXPECT_EQ(fit.distance, 55.0);
    EXPECT_EQ(fit.zoomAngle, 13.0);
    // A molecule reaching 44 A from its centre still leaves the eye 10 A clear.
    Read({{-42.3f, 0, 0}, {42.3f, 0, 0}});
    fit = quill::fitCamera(molecule);
    EXPECT_EQ(fit.distance, 55.0);
    EXPECT_EQ(fit.zoomAngle, 60.0);
}

TEST_F(CameraFit, LargeMoleculesMoveTheEyeOutAndShowTheSameWidth) {
    // Corners of a 120 A cube: 104 A from the centre, 1.7 A more with the
    // carbon's radius; the X extent (122) caps the zoom at 60 degrees.
    std::vector<KAtomInfo> corners;
    for (float x : {-60.0f, 60.0f})
        for (float y : {-60.0f, 60.0f})
            for (float z : {-60.0f, 60.0f})
                corners.push_back({x, y, z});
    Read(corners);
    const double reach = std::sqrt(3.0) * 60.0 + 1.7;
    EXPECT_NEAR(quill::boundingRadius(molecule), reach, 1e-4);
    const quill::CameraFit fit = quill::fitCamera(molecule);
    EXPECT_GE(fit.distance, reach + 5.0);
    EXPECT_LE(fit.distance, reach + 20.0);
    // The width of the 60-degree view from 55, to the slider's tenth of a
    // degree (0.2 % here).
    EXPECT_NEAR(visibleWidth(fit) / visibleWidth({55.0, 60.0}), 1.0, 0.002);
    EXPECT_EQ(fit.zoomAngle * 10.0, std::round(fit.zoomAngle * 10.0));
}

TEST_F(CameraFit, AtomsWithoutAFinitePositionAreLeftOut) {
    Read({{-80, 0, 0}, {80, 0, 0}});
    const double reach = quill::boundingRadius(molecule);
    KAtomInfo lost;
    lost.x = std::numeric_limits<float>::quiet_NaN();
    lost.element = 'C';
    molecule.appendAtom(lost);
    lost.x = std::numeric_limits<float>::infinity();
    molecule.appendAtom(lost);
    EXPECT_EQ(quill::boundingRadius(molecule), reach);
    EXPECT_TRUE(std::isfinite(quill::fitCamera(molecule).distance));
}

// The 50,293-atom water box (84 A across) at the viewer's first settings:
// every sphere's centre lies before the renderer's near plane, so every one
// is drawn; the camera of old, at 55, had the corner nearest the viewer
// behind the eye.
TEST(CameraFitOnRealFiles, NoAtomOfALargeBoxLiesBehindTheEye) {
    const std::filesystem::path file =
        quill::test::testDataFile("readers/pdb1tw7_step3_charmm2namd.pdb");
    if (file.empty() || !std::filesystem::exists(file))
        GTEST_SKIP() << "shared test file pdb1tw7 is missing (QUILL_TESTDATA)";
    const std::filesystem::path atomsIni =
        std::filesystem::path(QUILL_SOURCE_DIR) / "data" / "atoms.ini";
    quill::HeadlessView view(atomsIni.string());
    ASSERT_EQ(view.Load(file.string()), "");
    view.Build(quill::displayMode::kBallLine);
    ASSERT_TRUE(view.SetSize(800, 600));
    const auto spheresBeforeTheEye = [&view] {
        view.Clear(0);
        view.DrawScene();
        const KRenderer& renderer = view.Renderer();
        const quill::MoleculeCentre& centre = view.Molecule().centre;
        int drawn = 0;
        for (const KAtomInfo& atom : view.Molecule().atoms().Items()) {
            const KVector4 world{atom.x - centre.x, atom.y - centre.y, atom.z - centre.z, 1.0f};
            const KVector4 screen = renderer.ViewToScreen(renderer.WorldToView(world));
            drawn += screen.z >= KRenderer::kNearZ && screen.z <= KRenderer::kFarZ;
        }
        return drawn;
    };
    const int atoms = view.Molecule().atomCount();
    ASSERT_EQ(atoms, 50293);
    EXPECT_EQ(spheresBeforeTheEye(), atoms);
    EXPECT_GT(view.Camera().Distance(), 55.0);

    view.Camera().SetCamera(55.0, 60.0);
    EXPECT_LT(spheresBeforeTheEye(), atoms - 100);
}

} // namespace
