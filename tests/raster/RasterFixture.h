#pragma once

#include "base/KDIB.h"
#include "raster/KRenderer.h"
#include "scene/KVector4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quill::test {

// A renderer on a small 32-bit surface with a camera that makes screen
// positions easy to write: parallel projection, scale 1, the eye on the +x
// axis at distance 10 looking at the origin. A world point (10 - zs,
// sx - centreX, centreY - sy) then lands exactly on screen (sx, sy) at screen
// depth zs (WorldAt).
class RasterFixture : public testing::Test {
protected:
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 30;
    static constexpr float kDistance = 10.0f;

    void SetUp() override {
        ASSERT_TRUE(surface.Create(kWidth, kHeight, 32));
        ASSERT_TRUE(renderer.Attach(&surface, nullptr));
        renderer.SetProjection(KRenderer::kParallel);
        StartFrame();
    }

    void StartFrame() {
        renderer.SetCameraFromTarget({0, 0, 0, 1}, 0.0f, 0.0f, kDistance, float(kWidth));
        renderer.BeginFrame();
    }

    // The world point that the fixture's camera puts at (sx, sy, zs), for
    // the current viewport centre.
    KVector4 WorldAt(float sx, float sy, float zs) const {
        return {kDistance - zs, sx - renderer.CentreX(), renderer.CentreY() - sy, 1.0f};
    }

    // Appends a vertex at a screen position; returns its 0-based index.
    int AddVertex(float sx, float sy, float zs) {
        vertices.push_back(WorldAt(sx, sy, zs));
        return int(vertices.size()) - 1;
    }

    // Transforms the vertices added so far and makes them current.
    void UseVertices() { renderer.TransformVertices(vertices, normals); }

    // The stored pixel word (0x00RRGGBB) at (x, y) from the top.
    uint32_t Pixel(int x, int y) const {
        uint32_t value = 0;
        std::memcpy(&value, surface.Row(y) + 4 * x, sizeof value);
        return value;
    }
    void SetPixelWord(int x, int y, uint32_t value) {
        std::memcpy(surface.Row(y) + 4 * x, &value, sizeof value);
    }
    // Every pixel that is not 0, as (x, y) pairs.
    std::vector<std::pair<int, int>> LitPixels() const {
        std::vector<std::pair<int, int>> lit;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Pixel(x, y) != 0)
                    lit.emplace_back(x, y);
        return lit;
    }

    // A material drawn exactly in its colour: unlit faces, both sides.
    static KColor3 PlainMaterial(uint32_t colourWord) {
        KColor3 material;
        material.flags = 0x400 | 0x1000;
        material.colour = colourWord;
        material.pointParam = colourWord;
        return material;
    }

    KDIB surface;
    KRenderer renderer;
    std::vector<KVector4> vertices;
    std::vector<KVector4> normals;
};

} // namespace quill::test
