/*
 * Turns font descriptions into faces opened by the thread's glyph engine, and caches each result
 * for that thread. realise first normalises the device height. It then looks up a key built from
 * the fields that choose the face. On a miss it opens the face at an em size: the negated height
 * for negative heights, or the size emForCellHeight finds for positive ones. Entries are never
 * removed, and std::map keeps element addresses, so returned references stay valid.
 */
#include "platform/draw/FontSystem.h"

#include "platform/draw/TextDecoding.h"
#include "platform/text/FontFace.h"
#include "platform/text/GlyphCache.h"
#include "platform/text/GlyphEngine.h"

#include <algorithm>
#include <cmath>

namespace quill {

FontSystem& FontSystem::forThread() {
    // thread_local gives each thread its own engine, cache and font table, made on its first call
    // and destroyed when the thread ends.
    thread_local FontSystem system;
    return system;
}

FontSystem::FontSystem() : engine_(GlyphEngine::Create()) {
    // When the engine fails to start, the cache stays null too.
    if (engine_)
        cache_ = std::make_unique<GlyphCache>(*engine_);
}

// The cache refers to the engine's faces: it goes first.
FontSystem::~FontSystem() {
    cache_.reset();
    engine_.reset();
}

const FontFace* FontSystem::open(const LogicalFont& font, int emPixels) {
    FontRequest request;
    request.faceName = font.faceName;
    request.pixelHeight = emPixels;
    request.weight = font.isBold() ? FontWeight::Bold : FontWeight::Normal;
    request.slant = font.italic ? FontSlant::Italic : FontSlant::Upright;
    // An explicit language takes precedence over the one implied by the character set.
    request.language = font.language.empty() ? languageOfCharset(font.charSet) : font.language;
    return engine_->OpenFont(request);
}

// A cell height asks for the whole line box, so the em size is the largest
// one whose rounded ascent + descent still fits in it.
int FontSystem::emForCellHeight(const LogicalFont& font, int cellHeight) {
    const FontFace* probe = open(font, cellHeight);
    if (!probe)
        return cellHeight;
    // The ratio is clamped to 0.01 to keep the division finite; e.g. a cell height of 20 at 1.2
    // cells per em gives floor(16.67) = 16 as the first guess.
    const double perEm = std::max(probe->CellHeightPerEm(), 0.01);
    int em = std::max(1, int(std::floor(cellHeight / perEm)));
    auto cellAt = [&](int size) {
        const FontFace* face = open(font, size);
        // A size that fails to open counts as too tall, so neither loop moves onto it.
        return face ? face->Metrics().CellHeight() : cellHeight + 1;
    };
    // The estimate is off by rounding only, so a few steps settle it.
    for (int step = 0; step < 4 && em > 1 && cellAt(em) > cellHeight; ++step)
        --em;
    for (int step = 0; step < 4 && cellAt(em + 1) <= cellHeight; ++step)
        ++em;
    return em;
}

const RealisedFont& FontSystem::realise(const LogicalFont& font, int deviceHeight) {
    // Height 0 becomes -12, the default character height. Every height is then clamped to ±1024,
    // so 5000 becomes a 1024-pixel cell height.
    if (deviceHeight == 0)
        deviceHeight = -kDefaultFontPixelHeight;
    deviceHeight = std::clamp(deviceHeight, -kMaxFontPixelHeight, kMaxFontPixelHeight);
    const Key key{font.faceName,  font.isBold(),  font.italic,  deviceHeight,
                  font.underline, font.strikeOut, font.charSet, font.language};
    if (auto found = fonts_.find(key); found != fonts_.end())
        return found->second;
    RealisedFont realised;
    if (engine_) {
        const int em = deviceHeight < 0 ? -deviceHeight : emForCellHeight(font, deviceHeight);
        realised.face = open(font, em);
        realised.emPixels = em;
    }
    if (realised.face) {
        realised.metrics = realised.face->Metrics();
        realised.averageCharWidth = engine_->Measure(*realised.face, U"x").width;
        realised.underline = font.underline;
        realised.strikeOut = font.strikeOut;
    }
    // Failures are stored too, as an entry with a null face, so a missing face is not searched for
    // again.
    return fonts_.emplace(key, realised).first->second;
}

} // namespace quill
