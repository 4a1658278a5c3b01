/*
 * Keeps shaped lines and rendered glyphs in two hash maps, keyed by face pointer plus text or
 * glyph index. Line lookups use a string_view key through the transparent hash and equality, so a
 * hit copies no text and only a miss stores an owned u32string. A full map is emptied before the
 * next insert.
 */
#include "platform/text/GlyphCache.h"

#include "platform/text/FontFace.h"
#include "platform/text/GlyphEngine.h"

#include <functional>

namespace quill {
namespace {

size_t mix(size_t seed, size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

// Keys are hashed through this view form so that both key forms hash alike, which the transparent
// find relies on; mix makes the order of the two parts matter.
size_t GlyphCache::LineHash::operator()(const LineView& key) const {
    return mix(std::hash<std::u32string_view>{}(key.text), std::hash<const void*>{}(key.face));
}

size_t GlyphCache::GlyphHash::operator()(const GlyphKey& key) const {
    return mix(std::hash<uint32_t>{}(key.index), std::hash<const void*>{}(key.face));
}

const TextLayout& GlyphCache::LayOut(const FontFace& font, std::u32string_view text) {
    // The scratch layout is overwritten on every such call, so the previous result goes too.
    if (!enabled_ || text.size() > kMaxCachedLine) {
        scratchLayout_ = engine_.LayOut(font, text);
        return scratchLayout_;
    }
    if (auto found = layouts_.find(LineView{&font, text}); found != layouts_.end())
        return found->second;
    // Emptying the whole map drops every reference handed out earlier, not only the oldest.
    if (layouts_.size() >= kMaxLayouts)
        layouts_.clear();
    auto [entry, added] =
        layouts_.emplace(LineKey{&font, std::u32string(text)}, engine_.LayOut(font, text));
    return entry->second;
}

const GlyphBitmap& GlyphCache::Glyph(const FontFace& face, uint32_t glyphIndex) {
    if (!enabled_) {
        scratchGlyph_ = face.RenderGlyph(glyphIndex);
        return scratchGlyph_;
    }
    const GlyphKey key{&face, glyphIndex};
    if (auto found = glyphs_.find(key); found != glyphs_.end())
        return found->second;
    if (glyphs_.size() >= kMaxGlyphs)
        glyphs_.clear();
    // find just missed, so emplace always inserts here.
    return glyphs_.emplace(key, face.RenderGlyph(glyphIndex)).first->second;
}

void GlyphCache::Clear() {
    layouts_.clear();
    glyphs_.clear();
}

void GlyphCache::SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Turning the cache off also drops what it held.
    if (!enabled_)
        Clear();
}

} // namespace quill
