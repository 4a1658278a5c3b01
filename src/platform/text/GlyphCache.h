#pragma once

#include "platform/text/GlyphBitmap.h"
#include "platform/text/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quill {

class FontFace;
class GlyphEngine;

// Keeps what drawing text costs most: the shaped lines (HarfBuzz) and the
// rendered glyphs (FreeType), so that a window redrawing the same labels
// shapes and renders nothing again.
//
// Each store is bounded; when one is full it is emptied and fills again with
// what is drawn next, which keeps the working set of a screen of text and
// costs nothing to maintain. Lines longer than kMaxCachedLine characters are
// shaped afresh each time (they are rare and would crowd out the labels).
//
// A reference returned by LayOut stays valid until the next LayOut call, one
// returned by Glyph until the next Glyph call. One cache serves one thread,
// like its engine.
class GlyphCache {
public:
    static constexpr size_t kMaxLayouts = 4096;
    static constexpr size_t kMaxGlyphs = 8192;
    static constexpr size_t kMaxCachedLine = 256;

    explicit GlyphCache(GlyphEngine& engine) : engine_(engine) {}
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The text shaped in the font, with fallback faces for the characters
    // it lacks.
    [[nodiscard]] const TextLayout& LayOut(const FontFace& font, std::u32string_view text);
    // One glyph of a face, rendered.
    [[nodiscard]] const GlyphBitmap& Glyph(const FontFace& face, uint32_t glyphIndex);

    void Clear();
    // Off: every call shapes or renders afresh and keeps nothing (to measure
    // what the cache saves).
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsEnabled() const { return enabled_; }

    [[nodiscard]] size_t LayoutCount() const { return layouts_.size(); }
    [[nodiscard]] size_t GlyphCount() const { return glyphs_.size(); }

private:
    struct LineKey {
        const FontFace* face = nullptr;
        std::u32string text;
    };
    struct LineView {
        const FontFace* face = nullptr;
        std::u32string_view text;
    };
    struct LineHash {
        using is_transparent = void;
        size_t operator()(const LineKey& key) const {
            return (*this)(LineView{key.face, key.text});
        }
        size_t operator()(const LineView& key) const;
    };
    struct LineEqual {
        using is_transparent = void;
        static LineView view(const LineKey& key) { return {key.face, key.text}; }
        static LineView view(const LineView& key) { return key; }
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            const LineView left = view(a);
            const LineView right = view(b);
            return left.face == right.face && left.text == right.text;
        }
    };
    struct GlyphKey {
        const FontFace* face = nullptr;
        uint32_t index = 0;
        friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
    };
    struct GlyphHash {
        size_t operator()(const GlyphKey& key) const;
    };

    GlyphEngine& engine_;
    bool enabled_ = true;
    std::unordered_map<LineKey, TextLayout, LineHash, LineEqual> layouts_;
    std::unordered_map<GlyphKey, GlyphBitmap, GlyphHash> glyphs_;
    // What is handed out when nothing is kept.
    TextLayout scratchLayout_;
    GlyphBitmap scratchGlyph_;
};

} // namespace quill
