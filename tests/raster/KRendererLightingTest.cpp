#include "RasterFixture.h"

namespace {

using quill::FloatColour;
using quill::LightSpace;
using quill::test::RasterFixture;

class KRendererLighting : public RasterFixture {
protected:
    void SetUp() override {
        RasterFixture::SetUp();
        renderer.SetLights({0, 0, 1000, 1}, {0, 0, 1000, 1});
        renderer.BeginFrame();
    }

    FloatColour Light(const KVector4& normal, const KColor3& material,
                      KVector4 point = {0, 0, 0, 1}) {
        return renderer.LightColour(point, normal, kBase, material, LightSpace::World);
    }

    static constexpr FloatColour kBase{1.0f, 0.5f, 0.25f};
};

TEST_F(KRendererLighting, BuiltInCoefficientsGiveAmbientAwayAndFullColourHeadOn) {
    const KColor3 plain;
    const FloatColour ambient{kBase.red * 0.2f, kBase.green * 0.2f, kBase.blue * 0.2f};
    EXPECT_EQ(Light({0, 0, -1, 1}, plain), ambient);
    EXPECT_EQ(Light({1, 0, 0, 1}, plain), ambient); // cos = 0 counts as facing away
    EXPECT_EQ(Light({0, 0, 0, 1}, plain), ambient); // no normal: no direction
    EXPECT_EQ(Light({0, 0, 2, 1}, plain), kBase);   // cos = 1 exactly
    // Half-way: 0.2 + 0.8 x cos 60 degrees.
    const FloatColour tilted = Light({0, 1.7320508f, 1, 1}, plain);
    EXPECT_NEAR(tilted.red, 0.6f, 1e-6f);
}

TEST_F(KRendererLighting, UnlitHeadlightAndOwnCoefficients) {
    KColor3 unlit;
    unlit.flags = 2 << 4;
    EXPECT_EQ(Light({0, 0, -1, 1}, unlit), kBase);

    // The headlight shines from the eye (on +x) whatever the light says.
    KColor3 headlight;
    headlight.flags = 0x800;
    EXPECT_EQ(Light({1, 0, 0, 1}, headlight), kBase);

    KColor3 single;
    single.flags = 1 << 8;
    single.lighting[0] = {0.5f, 0.25f, 0.0f, 0.0f};
    const FloatColour singleLit = Light({0, 0, 1, 1}, single);
    EXPECT_EQ(singleLit.red, kBase.red * 0.75f);

    KColor3 perChannel;
    perChannel.flags = 2 << 8;
    perChannel.lighting[0] = {0.0f, 1.0f, 0.0f, 0.0f};
    perChannel.lighting[1] = {0.5f, 0.0f, 0.0f, 0.0f};
    perChannel.lighting[2] = {0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Light({0, 0, 1, 1}, perChannel), (FloatColour{1.0f, 0.25f, 0.0f}));
}

TEST_F(KRendererLighting, SpecularHighlightAddsToEveryChannel) {
    KColor3 shiny;
    shiny.flags = (1 << 4) | (1 << 8);
    shiny.lighting[0] = {0.0f, 0.0f, 0.5f, 1.0f};
    // Light straight above and the eye on +x far away: with the normal along
    // L + V the highlight is the full specular coefficient. The diffuse part
    // is 0 here, so only the highlight shows.
    const KVector4 eye = renderer.Eye();
    const KVector4 half{eye.x + 0, eye.y + 0, eye.z + 1000, 1};
    const FloatColour lit = Light(half, shiny);
    EXPECT_NEAR(lit.red, 0.5f, 1e-6f);
    EXPECT_NEAR(lit.blue, 0.5f, 1e-6f);
}

} // namespace
