// With the shipped atoms.ini the ball modes draw a ball-and-stick picture:
// the balls leave the middle of each bond free, and the bond is seen there,
// as a line or as a cylinder.
#include "app/HeadlessView.h"
#include "base/KDIB.h"
#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"
#include "raster/KRenderer.h"

#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace mode = quill::displayMode;
namespace flag = quill::displayFlag;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A background no part of a molecule is drawn in (the dark pieces of
// aromatic bond lines are black).
constexpr uint32_t kBackground = 0x402010; // colour word, red in the low byte
constexpr uint32_t kBackgroundPixel = 0x102040;

struct Picture {
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * kWidth + size_t(x)]; }
    bool Empty(int x, int y) const { return At(x, y) == kBackgroundPixel; }
};

class BallAndStick : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::filesystem::path file =
            quill::test::testDataFile(std::string("readers/") + GetParam());
        if (file.empty() || !std::filesystem::exists(file))
            GTEST_SKIP() << "shared test file " << GetParam() << " is missing (QUILL_TESTDATA)";
        const std::filesystem::path atomsIni =
            std::filesystem::path(QUILL_SOURCE_DIR) / "data" / "atoms.ini";
        view_ = std::make_unique<quill::HeadlessView>(atomsIni.string());
        ASSERT_EQ(view_->Load(file.string()), "");
        ASSERT_TRUE(view_->SetSize(kWidth, kHeight));
    }

    Picture Draw(int32_t displayFlags) {
        view_->Build(displayFlags);
        view_->Clear(kBackground);
        view_->DrawScene();
        Picture picture;
        picture.pixels.resize(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&picture.pixels[size_t(y) * kWidth], view_->Picture().Row(y), kWidth * 4);
        return picture;
    }

    static float BallRadius(const KAtomInfo& atom) {
        return lookupAtomProperty(atomicNumberOf(atom.element)).ballRadius;
    }

    KVector4 OnScreen(const KAtomInfo& atom) const {
        const quill::MoleculeCentre& c = view_->Molecule().centre;
        const KRenderer& renderer = view_->Renderer();
        return renderer.ViewToScreen(
            renderer.WorldToView({atom.x - c.x, atom.y - c.y, atom.z - c.z, 1.0f}));
    }

    // The pixel the middle of a bond lands on, for a bond seen from the side
    // enough to leave two pixels between its balls, its middle `margin`
    // pixels or more inside the picture.
    bool MiddleOf(const KBondInfo& bond, int& x, int& y, int margin) const {
        const KMolecule& molecule = view_->Molecule();
        const KAtomInfo* a = molecule.atom(bond.atom1);
        const KAtomInfo* b = molecule.atom(bond.atom2);
        if (!a || !b)
            return false;
        const KVector4 from = OnScreen(*a);
        const KVector4 to = OnScreen(*b);
        const float balls = (BallRadius(*a) + BallRadius(*b)) * view_->Renderer().Scale();
        if (std::hypot(to.x - from.x, to.y - from.y) < balls + 2.0f)
            return false;
        // Lines take the pixel a point falls in.
        x = int(std::floor((from.x + to.x) / 2));
        y = int(std::floor((from.y + to.y) / 2));
        return x >= margin && y >= margin && x < kWidth - margin && y < kHeight - margin;
    }

    std::unique_ptr<quill::HeadlessView> view_;
};

TEST_P(BallAndStick, BondsShowBetweenTheBalls) {
    const Picture balls = Draw(flag::kSpheres | flag::kHalfRadius);
    const Picture lines = Draw(mode::kBallLine);
    const Picture cylinders = Draw(mode::kBallCylinder);
    ASSERT_TRUE(balls.Empty(0, 0));
    EXPECT_TRUE(lines.pixels != cylinders.pixels) << "the two ball modes draw the same picture";

    // A bond is open to view where the balls alone leave the pixel of its
    // middle clear; then it must be seen there, or where it passes near by
    // (as far as double and triple bond lines lie apart), in both modes.
    const KMolecule& molecule = view_->Molecule();
    ASSERT_GT(molecule.bondCount(), 0);
    const int reach = 1 + int(std::ceil(0.1f * view_->Renderer().Scale()));
    int open = 0;
    int seenAsLine = 0;
    int seenAsCylinder = 0;
    for (const KBondInfo& bond : molecule.bonds().Items()) {
        int x = 0;
        int y = 0;
        if (!MiddleOf(bond, x, y, reach) || !balls.Empty(x, y))
            continue;
        ++open;
        bool line = false, cylinder = false;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                if (!balls.Empty(x + dx, y + dy))
                    continue;
                line = line || !lines.Empty(x + dx, y + dy);
                cylinder = cylinder || !cylinders.Empty(x + dx, y + dy);
            }
        seenAsLine += line;
        seenAsCylinder += cylinder;
    }
    // Most bonds are open to view (fewer in a dense protein, where nearer
    // atoms hide some), and every one of those shows its bond.
    EXPECT_GT(open, molecule.bondCount() / (molecule.atomCount() > 100 ? 4 : 2));
    EXPECT_EQ(seenAsLine, open);
    EXPECT_EQ(seenAsCylinder, open);
}

INSTANTIATE_TEST_SUITE_P(SharedFiles, BallAndStick,
                         testing::Values("caffeine.mol", "benzene.mol", "1hpv.hin"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name;
                         });

} // namespace
