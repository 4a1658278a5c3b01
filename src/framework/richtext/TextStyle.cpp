/*
 * Keeps a text style record whose heights follow the mapping mode of the KDC it refers to: MapMode
 * reads that mode, falling back to text mode without a context, and Reset and TenthsOfPointToUnits
 * use it to turn point sizes into logical units.
 */
#include "framework/richtext/TextStyle.h"

#include "framework/richtext/ClampedInt.h"
#include "platform/gdi/KDC.h"

#include <algorithm>

namespace {

using quill::clampedInt;

// Points are 1/72 inch: tenths of a millimetre take 254 / 720 per tenth of
// a point, hundredths 2540 / 720; pixels (96 per inch) 96 / 720.
struct UnitsPerTenthOfPoint {
    long long numerator;
    long long denominator;
};

UnitsPerTenthOfPoint unitsPerTenthOfPoint(quill::MapMode mode) {
    switch (mode) {
    // 120 tenths of a point give 120 × 254 / 720 = 42 in LoMetric and 120 × 254 / 72 = 423 in
    // HiMetric, the division truncating.
    case quill::MapMode::LoMetric:
        return {254, 720};
    case quill::MapMode::HiMetric:
        return {254, 72};
    default:
        return {quill::kPixelsPerInch, 720};
    }
}

} // namespace

TextStyle::TextStyle(KDC* dc) : context(dc) {
    // Reset runs after context is set, so the height it picks follows the context's mapping mode.
    Reset();
}

TextStyle TextStyle::CopyOf(const TextStyle& other) {
    TextStyle copy = other;
    // The copy keeps height, context and the rest, resetting only what Reset resets apart from
    // height.
    copy.flags = 0;
    copy.scaleNumerator = 1;
    copy.scaleDenominator = 1;
    copy.faceName.Empty();
    copy.faceFamily = face_family::SansSerif;
    copy.faceTable = nullptr;
    return copy;
}

void TextStyle::Reset() {
    flags = 0;
    scaleNumerator = 1;
    scaleDenominator = 1;
    faceName.Empty();
    faceFamily = face_family::SansSerif;
    faceTable = nullptr;
    const quill::MapMode mode = MapMode();
    height = mode == quill::MapMode::LoMetric || mode == quill::MapMode::HiMetric
                 ? TenthsOfPointToUnits(kMetricResetTenthsOfPoint)
                 : defaultHeight;
}

int TextStyle::ScaledHeight() const {
    // A zero denominator leaves the height unscaled instead of dividing by zero; the product is
    // formed in long long so that it cannot overflow int before clampedInt.
    if (scaleDenominator == 0)
        return height;
    return clampedInt((long long)height * scaleNumerator / scaleDenominator);
}

quill::MapMode TextStyle::MapMode() const {
    if (!context || !context->Context())
        return quill::MapMode::Text;
    return context->Context()->mapMode();
}

int TextStyle::TenthsOfPointToUnits(int tenths) const {
    const UnitsPerTenthOfPoint units = unitsPerTenthOfPoint(MapMode());
    return clampedInt((long long)tenths * units.numerator / units.denominator);
}

int TextStyle::Family() const {
    return faceFamily >= face_family::SansSerif && faceFamily <= face_family::FixedPitch
               ? faceFamily
               : face_family::SansSerif;
}
