/*
 * Owns the FreeType library, a fontconfig matcher and every face it opens, and takes text from a
 * request to coverage. OpenFont maps a request through the matcher to a file location and opens
 * each file, index, height and synthetic style once, so several requests may share one face.
 * LayOut shapes through layOutText with FallbackFor as the finder, which asks the matcher for a
 * face carrying a missing character, reusing the request that opened the primary. Measure and
 * Rasterise both start from LayOut, so measured width and drawn pixels agree. Lookups, failed ones
 * included, are remembered in State's maps.
 */
#include "platform/text/GlyphEngine.h"

#include "platform/text/FontFace.h"
#include "platform/text/FontMatcher.h"
#include "platform/text/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace quill {
namespace {

// Lets unique_ptr release the library through FT_Done_FreeType.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;

// A face is opened once per file, face index, height and synthesised style.
using FaceKey = std::tuple<std::string, int, int, bool, bool>;

// Synthetic style is part of the key: the same file opened with and without synthetic bold gives
// two faces.
FaceKey keyOf(const FontLocation& location, int pixelHeight) {
    return {location.path, location.index, pixelHeight, location.syntheticBold,
            location.syntheticItalic};
}

using RequestKey = std::tuple<std::string, int, FontWeight, FontSlant, std::string>;

// Language is part of the key, so one face name asked for "ja" and for "zh-tw" is matched
// separately.
RequestKey keyOf(const FontRequest& request) {
    return {request.faceName, request.pixelHeight, request.weight, request.slant,
            request.language};
}

// A glyph rendered and placed: its bitmap and its top-left corner relative to
// the pen start on the baseline.
struct PlacedBitmap {
    GlyphBitmap bitmap;
    // x and y are the bitmap's top-left corner, measured from the top-left of the text cell.
    int x = 0;
    int y = 0;
};

// Starts as the cell box and grows to take in ink outside it.
struct InkBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Precondition: the mask already covers every piece once shifted by the origin; taking the larger
// coverage keeps overlapping glyphs within 0..255 instead of adding them.
void copyMax(const PlacedBitmap& placed, int originX, int originY, CoverageMask& mask) {
    const GlyphBitmap& bitmap = placed.bitmap;
    for (int row = 0; row < bitmap.height; ++row) {
        const int maskY = originY + placed.y + row;
        const uint8_t* source = bitmap.coverage.data() + size_t(row) * size_t(bitmap.width);
        uint8_t* target = mask.coverage.data() + size_t(maskY) * size_t(mask.width);
        for (int column = 0; column < bitmap.width; ++column) {
            uint8_t& out = target[originX + placed.x + column];
            out = std::max(out, source[column]);
        }
    }
}

} // namespace

struct GlyphEngine::State {
    LibraryPtr library;
    FontMatcher matcher;
    // faces owns the faces; the other maps hold plain pointers into it, and they keep null results
    // too, so a failed lookup is not repeated.
    std::map<FaceKey, std::unique_ptr<FontFace>> faces;
    std::map<RequestKey, const FontFace*> requests;
    std::map<std::pair<const FontFace*, char32_t>, const FontFace*> fallbacks;
    // The request each opened primary face answers, for fallback lookups.
    std::map<const FontFace*, FontRequest> requestOf;

    // Whatever FontFace::Open returns is stored under the key, so a key is opened at most once.
    const FontFace* OpenLocation(const FontLocation& location, int pixelHeight) {
        if (!location.IsValid())
            return nullptr;
        const FaceKey key = keyOf(location, pixelHeight);
        if (auto found = faces.find(key); found != faces.end())
            return found->second.get();
        std::unique_ptr<FontFace> face = FontFace::Open(library.get(), location, pixelHeight);
        const FontFace* result = face.get();
        faces.emplace(key, std::move(face));
        return result;
    }
};

std::unique_ptr<GlyphEngine> GlyphEngine::Create() {
    auto state = std::make_unique<State>();
    FT_Library library = nullptr;
    // The library is stored before the matcher is checked, so State releases it when the matcher
    // fails.
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    state->library.reset(library);
    if (!state->matcher.IsValid())
        return nullptr;
    return std::unique_ptr<GlyphEngine>(new GlyphEngine(std::move(state)));
}

GlyphEngine::GlyphEngine(std::unique_ptr<State> state) : state_(std::move(state)) {}

GlyphEngine::~GlyphEngine() {
    // Faces go before the library that made them.
    if (state_) {
        state_->faces.clear();
        state_->library.reset();
    }
}

const FontFace* GlyphEngine::OpenFont(const FontRequest& request) {
    // Checked before the request is stored, so a bad height is never remembered.
    if (request.pixelHeight <= 0)
        return nullptr;
    const RequestKey key = keyOf(request);
    if (auto found = state_->requests.find(key); found != state_->requests.end())
        return found->second;
    const FontFace* face =
        state_->OpenLocation(state_->matcher.Match(request), request.pixelHeight);
    // A null face is stored too: a request fontconfig cannot serve is not matched again.
    state_->requests.emplace(key, face);
    // emplace keeps the first request for a face that several requests share; fallbacks for it use
    // that request.
    if (face)
        state_->requestOf.emplace(face, request);
    return face;
}

FontMetrics GlyphEngine::MetricsOf(const FontFace& font) {
    return font.Metrics();
}

const FontFace* GlyphEngine::FallbackFor(const FontFace& primary, char32_t character) {
    const auto key = std::make_pair(&primary, character);
    if (auto found = state_->fallbacks.find(key); found != state_->fallbacks.end())
        return found->second;
    // A face not opened through OpenFont, such as a fallback face, has no stored request and falls
    // back to a default FontRequest with only the height set.
    FontRequest request;
    if (auto asked = state_->requestOf.find(&primary); asked != state_->requestOf.end())
        request = asked->second;
    request.pixelHeight = primary.PixelHeight();
    const FontFace* face = state_->OpenLocation(
        state_->matcher.MatchForCharacter(request, character), primary.PixelHeight());
    // A face fontconfig offers that still maps the character to glyph 0 is refused, so the
    // primary's missing-glyph shape is drawn.
    if (face && face->GlyphIndexOf(character) == 0)
        face = nullptr;
    state_->fallbacks.emplace(key, face);
    return face;
}

TextExtent GlyphEngine::Measure(const FontFace& font, std::u32string_view text) {
    // The height is the font's cell, not the ink, so strings of one font measure equally high.
    return {LayOut(font, text).advance, font.Metrics().CellHeight()};
}

TextLayout GlyphEngine::LayOut(const FontFace& font, std::u32string_view text) {
    return layOutText(font, text, [this, &font](char32_t c) { return FallbackFor(font, c); });
}

CoverageMask GlyphEngine::Rasterise(const FontFace& font, std::u32string_view text) {
    if (text.empty())
        return {};
    const TextLayout layout = LayOut(font, text);
    const FontMetrics& metrics = font.Metrics();

    // Glyph positions relative to the top-left of the text cell.
    std::vector<PlacedBitmap> placed;
    placed.reserve(layout.glyphs.size());
    // Starting from the cell keeps the advance box inside the mask even for text with no ink, such
    // as spaces.
    InkBounds bounds{0, 0, layout.advance, metrics.CellHeight()};
    for (const PositionedGlyph& glyph : layout.glyphs) {
        PlacedBitmap piece;
        piece.bitmap = glyph.face->RenderGlyph(glyph.glyphIndex);
        // Empty bitmaps (spaces) add nothing to the mask; their advance is already in penX.
        if (piece.bitmap.coverage.empty())
            continue;
        piece.x = glyph.penX + glyph.offsetX + piece.bitmap.left;
        // ascent is the baseline's row from the cell top and top counts rows above the baseline:
        // ascent 10, top 8, offsetY 0 gives y = 2.
        piece.y = metrics.ascent + glyph.offsetY - piece.bitmap.top;
        bounds.left = std::min(bounds.left, piece.x);
        bounds.top = std::min(bounds.top, piece.y);
        bounds.right = std::max(bounds.right, piece.x + piece.bitmap.width);
        bounds.bottom = std::max(bounds.bottom, piece.y + piece.bitmap.height);
        placed.push_back(std::move(piece));
    }

    CoverageMask mask;
    mask.width = bounds.right - bounds.left;
    mask.height = bounds.bottom - bounds.top;
    // A glyph overhanging left by 1 makes bounds.left -1, so the cell's left edge lands at column
    // 1 of the mask.
    mask.originX = -bounds.left;
    mask.originY = -bounds.top;
    if (mask.IsEmpty())
        return {};
    mask.coverage.assign(size_t(mask.width) * size_t(mask.height), 0);
    for (const PlacedBitmap& piece : placed)
        copyMax(piece, mask.originX, mask.originY, mask);
    return mask;
}

} // namespace quill
