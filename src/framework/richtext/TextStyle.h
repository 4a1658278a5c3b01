#pragma once

#include "base/KStr.h"
#include "platform/draw/DrawTypes.h"

#include <cstdint>

class KDC;
struct FontFaceTable;

// A rectangle whose right and bottom are the last column and row inside it
// (the framework's form); an empty one has right < left or bottom < top.
struct TextRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    [[nodiscard]] int Width() const { return right - left + 1; }
    [[nodiscard]] int Height() const { return bottom - top + 1; }
    [[nodiscard]] bool IsEmpty() const { return right < left || bottom < top; }
    friend bool operator==(const TextRect&, const TextRect&) = default;
};

// Bits of TextStyle::flags, each switched by a command letter.
namespace text_style {
constexpr uint8_t Underline = 0x01;      // "u"
constexpr uint8_t Bold = 0x02;           // "b"
constexpr uint8_t Italic = 0x04;         // "i"
constexpr uint8_t Engraved = 0x08;       // "e": text drawn in white, then in grey up and left
constexpr uint8_t FallbackItalic = 0x10; // "P": slants text of sets no face table entry serves
} // namespace text_style

// The face families of the per-set face tables.
namespace face_family {
constexpr int SansSerif = 0;
constexpr int Serif = 1;
constexpr int FixedPitch = 2;
} // namespace face_family

// The style record a caller hands to every rich-text draw. The drawer reads
// the style from it, changes it as the string's commands say, and leaves
// the extent of what it drew or measured in the last-draw fields. It is a
// plain value: copy it to keep a style, make a fresh one to start from the
// defaults.
//
// Heights are logical units of the context the record was made for; the
// height drawn is height x scaleNumerator / scaleDenominator.
struct TextStyle {
    static constexpr int kDefaultHeight = 12;
    // The height a reset gives on the metric contexts: 10 points.
    static constexpr int kMetricResetTenthsOfPoint = 100;

    // A record made for a context (null: a pixel context), reset.
    explicit TextStyle(KDC* dc = nullptr);
    // A copy of every field of another, with its flags, scale and face reset.
    [[nodiscard]] static TextStyle CopyOf(const TextStyle& other);

    // Flags 0, scale 1/1, no face name, the sans-serif family and its table,
    // and the default height (10 points on a metric context).
    void Reset();
    // The height text is drawn at: height x numerator / denominator, the
    // height itself when the denominator is 0.
    [[nodiscard]] int ScaledHeight() const;
    // The map mode of the context, which decides what a point is.
    [[nodiscard]] quill::MapMode MapMode() const;
    // Tenths of a point in the context's logical units (truncated).
    [[nodiscard]] int TenthsOfPointToUnits(int tenths) const;
    // The face family, values outside the three counting as sans serif.
    [[nodiscard]] int Family() const;
    [[nodiscard]] bool Has(uint8_t flag) const { return (flags & flag) != 0; }

    // ---- the last draw or measure
    // From (x, baseline - ascent), the width drawn by ascent + descent.
    TextRect box;
    int lastX = 0;
    int lastBaseline = 0;
    int lastWidth = 0;
    int lastExternalLeading = 0;
    // The largest ascent and descent met.
    int lastAscent = 0;
    int lastDescent = 0;

    // ---- the style
    uint8_t flags = 0;
    // Overrides the per-set face of code-page text; empty: none.
    KStr faceName;
    int defaultHeight = kDefaultHeight;
    int height = kDefaultHeight;
    int scaleNumerator = 1;
    int scaleDenominator = 1;
    KDC* context = nullptr;
    // Marks drawn inside a square outline, and the pixels left free before
    // each mark.
    bool markFrame = false;
    int markGap = 0;
    int faceFamily = face_family::SansSerif;
    // The per-set faces; null: the table of the face family.
    const FontFaceTable* faceTable = nullptr;
};
