// The lighting function every primitive shares.
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"

#include <cmath>
#include <utility>

namespace {

using quill::FloatColour;

// The lighting model sits in three bits of the material flags from bit 4 up: flags 0x25 give (0x25
// >> 4) & 7 = 2, the unlit model, and the base colour comes back unchanged.
constexpr uint32_t kLightingModelShift = 4;
constexpr uint32_t kLightingModelMask = 7;
constexpr uint32_t kUnlit = 2;
constexpr uint32_t kDiffuseAndSpecular = 1;
// With this flag the light shines from the eye: the vector from the point to the eye becomes the
// light direction.
constexpr uint32_t kHeadlight = 0x800;
// Stands in for a zero length, so that the divisions by it stay finite.
constexpr float kTinyLength = 0.00001f;

// One channel's coefficients: ambient, diffuse, specular and the exponent.
struct Coefficients {
    // These defaults light a material whose coefficient set is 0, with no specular part.
    float ambient = 0.2f;
    float diffuse = 0.8f;
    float specular = 0.0f;
    float exponent = 0.0f;
};

// The exponent is passed in rather than read from the row, so that all three channel rows can
// share one.
Coefficients coefficientsOf(const KLightingRow& row, float exponent) {
    return {row.ambient, row.diffuse, row.specular, exponent};
}

// The highlight term: the normal against the half-way vector L + V, raised
// to the exponent. Both are normalised here; a negative or undefined power
// gives no highlight.
float highlightOf(const KVector4& normal, const KVector4& light, const KVector4& toEye,
                  const Coefficients& c) {
    const KVector4 half{light.x + toEye.x, light.y + toEye.y, light.z + toEye.z, 1.0f};
    float halfLength = quill::lengthOf(half.x, half.y, half.z);
    // Light and eye vectors that point exactly opposite cancel to a zero half-way vector.
    if (halfLength == 0.0f)
        halfLength = kTinyLength;
    const float normalLength = quill::lengthOf(normal.x, normal.y, normal.z);
    const float g = (normal.x / normalLength) * (half.x / halfLength) +
                    (normal.y / normalLength) * (half.y / halfLength) +
                    (normal.z / normalLength) * (half.z / halfLength);
    // A negative g gives a negative power for an odd exponent (g = -0.5, exponent 3 gives -0.125)
    // and no number for a fractional one; the test below sets both to 0.
    float q = std::pow(g, c.exponent);
    if (!(q >= 0.0f))
        q = 0.0f;
    return c.specular * q;
}

// factor and highlight of one coefficient set at the given cosine.
std::pair<float, float> shade(float cosine, const Coefficients& c, bool specular,
                              const KVector4& normal, const KVector4& light,
                              const KVector4& toEye) {
    // A surface turned away from the light keeps only its ambient part and gets no highlight.
    if (cosine <= 0.0f)
        return {c.ambient, 0.0f};
    // With the defaults and a cosine of 0.5, the factor is 0.2 + 0.5 * 0.8 = 0.6.
    const float factor = c.ambient + cosine * c.diffuse;
    const float highlight = specular ? highlightOf(normal, light, toEye, c) : 0.0f;
    return {factor, highlight};
}

} // namespace

FloatColour KRenderer::LightColour(const KVector4& point, const KVector4& normal,
                                   const FloatColour& base, const KColor3& material,
                                   quill::LightSpace space) const {
    const uint32_t flags = material.flags;
    const uint32_t model = (flags >> kLightingModelShift) & kLightingModelMask;
    if (model == kUnlit)
        return base;
    // Eye and light are taken from the same space as the point and normal.
    const KVector4& eye = space == quill::LightSpace::World ? eye_ : eyeView_;
    const KVector4& lightVector = space == quill::LightSpace::World ? light2_ : light2View_;
    const KVector4 toEye = quill::minus3(eye, point);
    const KVector4 light = (flags & kHeadlight) ? toEye : lightVector;

    // The cosine divides the dot product by both lengths at once, so neither vector needs to be
    // normalised first.
    float lengths =
        quill::lengthOf(light.x, light.y, light.z) * quill::lengthOf(normal.x, normal.y, normal.z);
    if (lengths == 0.0f)
        lengths = kTinyLength;
    const float cosine = quill::dot3(light, normal) / lengths;
    const bool specular = model == kDiffuseAndSpecular;

    // Set 0 takes the default coefficients and set 1 shares the first row across all channels; a
    // larger set gives each channel its own row.
    const uint32_t set = material.coefficientSet();
    if (set <= 1) {
        const Coefficients c =
            set == 1 ? coefficientsOf(material.lighting[0], material.lighting[0].shininess)
                     : Coefficients{};
        const auto [factor, highlight] = shade(cosine, c, specular, normal, light, toEye);
        // The highlight is added to each channel unscaled by the base colour, so it pushes the
        // colour towards white.
        return {base.red * factor + highlight, base.green * factor + highlight,
                base.blue * factor + highlight};
    }
    // One set per channel; the exponent is always the red row's.
    const float exponent = material.lighting[0].shininess;
    const auto [redFactor, redHighlight] = shade(
        cosine, coefficientsOf(material.lighting[0], exponent), specular, normal, light, toEye);
    const auto [greenFactor, greenHighlight] = shade(
        cosine, coefficientsOf(material.lighting[1], exponent), specular, normal, light, toEye);
    const auto [blueFactor, blueHighlight] = shade(
        cosine, coefficientsOf(material.lighting[2], exponent), specular, normal, light, toEye);
    return {base.red * redFactor + redHighlight, base.green * greenFactor + greenHighlight,
            base.blue * blueFactor + blueHighlight};
}
