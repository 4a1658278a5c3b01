#pragma once

#include "base/CodePageConverter.h"
#include "platform/draw/LogicalFont.h"
#include "platform/text/FontTypes.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace quill {

class FontFace;
class GlyphCache;
class GlyphEngine;

// A font description made concrete at one device height: the face that
// draws it and its metrics in device pixels.
struct RealisedFont {
    const FontFace* face = nullptr;
    FontMetrics metrics;
    // The em size the face was opened at; cell height - em size is the
    // internal leading.
    int emPixels = 0;
    int averageCharWidth = 0;
    bool underline = false;
    bool strikeOut = false;

    [[nodiscard]] bool isValid() const { return face != nullptr; }
    [[nodiscard]] int internalLeading() const { return metrics.CellHeight() - emPixels; }
};

// Heights beyond this many pixels are drawn at this height: glyphs that
// large would only cost memory.
constexpr int kMaxFontPixelHeight = 1024;

// The fonts of one thread: the glyph engine (fontconfig, HarfBuzz, FreeType),
// its glyph cache and the fonts realised so far. Engines serve one thread,
// so every thread that draws text gets its own, made on its first text.
class FontSystem {
public:
    [[nodiscard]] static FontSystem& forThread();

    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;
    ~FontSystem();

    // False when fontconfig or FreeType could not start: text then draws
    // nothing and measures 0.
    [[nodiscard]] bool isAvailable() const { return engine_ != nullptr; }

    // The font at a device height (negative: character height, positive:
    // cell height, 0: the default). Cell heights take the largest em size
    // whose cell fits. Invalid when no installed face serves it. The
    // reference stays valid as long as the thread.
    [[nodiscard]] const RealisedFont& realise(const LogicalFont& font, int deviceHeight);

    // Null when not available.
    [[nodiscard]] GlyphCache* glyphCache() { return cache_.get(); }
    [[nodiscard]] GlyphEngine* engine() { return engine_.get(); }
    [[nodiscard]] CodePageConverter& converter() { return converter_; }

private:
    FontSystem();
    [[nodiscard]] const FontFace* open(const LogicalFont& font, int emPixels);
    [[nodiscard]] int emForCellHeight(const LogicalFont& font, int cellHeight);

    using Key = std::tuple<std::string, bool, bool, int, bool, bool, uint8_t, std::string>;

    std::unique_ptr<GlyphEngine> engine_;
    std::unique_ptr<GlyphCache> cache_;
    std::map<Key, RealisedFont> fonts_;
    CodePageConverter converter_;
};

} // namespace quill
