#include "RasterFixture.h"

#include <array>

namespace {

using quill::test::RasterFixture;

// The atom cloud: 0.06 x (1 - d / r) inside the sphere of radius r = halfZ.
double cloud(const float[3], double distance, double, double, double halfZ, uint32_t*, KVector4*,
             uint32_t*, double*, int) {
    return distance < halfZ ? (1.0 - distance / halfZ) * 0.06 : 0.0;
}

double cloudSupport(double, double, double halfZ, int) {
    return halfZ;
}

void cloudBatch(const float* x, const float* y, const float* z, const double* distance, int count,
                double halfX, double halfY, double halfZ, int type, double* densities) {
    for (int i = 0; i < count; ++i) {
        const float p[3] = {x[i], y[i], z[i]};
        densities[i] =
            cloud(p, distance[i], halfX, halfY, halfZ, nullptr, nullptr, nullptr, nullptr, type);
    }
}

// One sample of density `type` / 100 / 0.2 at the start of the march, then
// nothing: the ray gathers exactly type percent.
double firstSampleOnly(const float[3], double, double, double, double, uint32_t*, KVector4*,
                       uint32_t*, double* sum, int type) {
    return *sum == 0.0 ? double(type) / 100.0 / 0.2 : 0.0;
}

class KRendererVolume : public RasterFixture {
protected:
    // The twelve vertices of a cube box as the scene writes them: centre, the
    // ends of the z, x and y half-axes, then the eight corners.
    int AddBox(float sx, float sy, float zs, float half) {
        const int first = AddVertex(sx, sy, zs);
        const KVector4 c = vertices.back();
        const auto add = [&](float dx, float dy, float dz) {
            vertices.push_back({c.x + dx, c.y + dy, c.z + dz, 1.0f});
        };
        add(0, 0, half);
        add(half, 0, 0);
        add(0, half, 0);
        for (float dz : {half, -half})
            for (float dx : {half, -half})
                for (float dy : {half, -half})
                    add(dx, dy, dz);
        return first;
    }
    // A cube of half-length 3 at screen (20, 15), view depth 5, ready to
    // draw in the given colour.
    int CentredBox(uint32_t colour) {
        const int box = AddBox(20, 15, 5, 3);
        UseVertices();
        renderer.SetMaterial(PlainMaterial(colour));
        return box;
    }
    void Box(int first, int slot, int type) {
        std::array<int, 8> corners{};
        for (int i = 0; i < 8; ++i)
            corners[size_t(i)] = first + 4 + i;
        renderer.DrawVolumeBox(first, first + 1, first + 2, first + 3, corners, slot, type);
    }
};

TEST_F(KRendererVolume, RayThroughTheCentreIsOpaqueAndGrazingRayGathersNothing) {
    renderer.SetVolumeSource(0, cloud, 0);
    const int box = CentredBox(0x3366CC);
    SetPixelWord(17, 12, 0x00123456);
    Box(box, 0, 1);
    EXPECT_EQ(Pixel(20, 15), 0x00CC6633u); // the colour exactly: alpha = 1
    EXPECT_GT(renderer.GetDepth(20, 15), 0.0f);
    EXPECT_EQ(Pixel(17, 12), 0x00123456u); // outside the sphere: unchanged
    EXPECT_EQ(renderer.GetDepth(17, 12), 0.0f);
}

TEST_F(KRendererVolume, SkippingSamplesOutsideTheSupportKeepsThePicture) {
    renderer.SetVolumeSource(0, cloud, 0);
    const int box = AddBox(19.5f, 14.2f, 6, 4);
    UseVertices();
    renderer.SetMaterial(PlainMaterial(0x3366CC));
    Box(box, 0, 1);
    std::vector<uint32_t> plain;
    std::vector<float> plainDepth;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            plain.push_back(Pixel(x, y));
            plainDepth.push_back(renderer.GetDepth(x, y));
        }
    surface.Fill(0);
    renderer.BeginFrame();
    UseVertices();
    renderer.SetVolumeSource(0, cloud, 0, {cloudSupport, cloudBatch});
    Box(box, 0, 1);
    size_t index = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x, ++index) {
            EXPECT_EQ(Pixel(x, y), plain[index]) << x << "," << y;
            EXPECT_EQ(renderer.GetDepth(x, y), plainDepth[index]) << x << "," << y;
        }
}

TEST_F(KRendererVolume, FaintRaysBlendWithoutDepthAndDenserOnesWriteIt) {
    renderer.SetVolumeSource(3, firstSampleOnly, 0);
    const int box = CentredBox(0xFFFFFF);
    Box(box, 3, 15);
    EXPECT_EQ(Pixel(20, 15), 0x00262626u); // trunc(0.15 x 255) = 38
    EXPECT_EQ(renderer.GetDepth(20, 15), 0.0f);
    surface.Fill(0);
    Box(box, 3, 30);
    EXPECT_EQ(Pixel(20, 15), 0x004C4C4Cu); // trunc(0.3 x 255) = 76
    // The march never reached half opacity: the depth is where it ended,
    // at the far side of the box (view depth 5 + 3).
    EXPECT_NEAR(renderer.GetDepth(20, 15), 1.0f / 8.0f, 0.01f);
}

TEST_F(KRendererVolume, AColourBlendedOverItselfStaysTheSame) {
    // With alpha = 0.3, (1 - alpha) x c + alpha x c falls just short of c
    // in doubles for these channels and would truncate to c - 1.
    renderer.SetVolumeSource(3, firstSampleOnly, 0);
    const int box = CentredBox(0x3A2E17);
    SetPixelWord(20, 15, 0x00172E3A);
    Box(box, 3, 30);
    EXPECT_EQ(Pixel(20, 15), 0x00172E3Au);
}

TEST_F(KRendererVolume, HiddenBoxesAndEmptySlotsDrawNothing) {
    renderer.SetVolumeSource(0, cloud, 0);
    const int box = CentredBox(0xFFFFFF);
    Box(box, 5, 1);  // slot 5 has no source
    Box(box, 25, 1); // no such slot
    EXPECT_TRUE(LitPixels().empty());
    // Something nearer everywhere hides the box.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            renderer.SetDepth(x, y, 10.0f);
    Box(box, 0, 1);
    EXPECT_TRUE(LitPixels().empty());
}

} // namespace
