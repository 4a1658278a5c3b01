/*
 * Checks GlyphCache, which sits over a GlyphEngine, keeps the layouts and glyph bitmaps it
 * produces, and hands out references to the kept copies. A repeated request returns the same
 * object, and a full layout store is emptied before the new entry goes in. Lines longer than
 * kMaxCachedLine are laid out but not stored, and a disabled cache counts nothing.
 */
#include "platform/text/GlyphCache.h"
#include "platform/text/FontFace.h"
#include "platform/text/GlyphEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using quill::GlyphCache;
using quill::GlyphEngine;

class GlyphCacheTest : public testing::Test {
protected:
    // The cache is built last because it takes the engine by reference; a failed ASSERT here ends
    // SetUp and the test body does not run.
    void SetUp() override {
        engine = GlyphEngine::Create();
        ASSERT_NE(engine, nullptr);
        quill::FontRequest request;
        request.faceName = "Arial";
        request.pixelHeight = 16;
        font = engine->OpenFont(request);
        ASSERT_NE(font, nullptr);
        cache = std::make_unique<GlyphCache>(*engine);
    }

    std::unique_ptr<GlyphEngine> engine;
    const quill::FontFace* font = nullptr;
    std::unique_ptr<GlyphCache> cache;
};

TEST_F(GlyphCacheTest, KeepsWhatTheEngineGivesAndHandsItOutAgain) {
    const quill::TextLayout fresh = engine->LayOut(*font, U"Ca N");
    // Compared field by field with a direct engine layout, so the kept copy must carry the same
    // glyph indices, pen positions and advance.
    const quill::TextLayout& kept = cache->LayOut(*font, U"Ca N");
    ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size());
    EXPECT_EQ(kept.advance, fresh.advance);
    for (size_t i = 0; i < fresh.glyphs.size(); ++i) {
        EXPECT_EQ(kept.glyphs[i].glyphIndex, fresh.glyphs[i].glyphIndex);
        EXPECT_EQ(kept.glyphs[i].penX, fresh.glyphs[i].penX);
    }
    // The same address means the second call found the stored layout instead of laying the text
    // out again.
    EXPECT_EQ(&cache->LayOut(*font, U"Ca N"), &kept) << "the second call finds the first";
    EXPECT_EQ(cache->LayoutCount(), 1u);

    const uint32_t glyph = kept.glyphs[0].glyphIndex;
    const quill::GlyphBitmap rendered = font->RenderGlyph(glyph);
    const quill::GlyphBitmap& cached = cache->Glyph(*font, glyph);
    EXPECT_EQ(cached.coverage, rendered.coverage);
    EXPECT_EQ(cached.left, rendered.left);
    EXPECT_EQ(cached.top, rendered.top);
    EXPECT_EQ(&cache->Glyph(*font, glyph), &cached);
    EXPECT_EQ(cache->GlyphCount(), 1u);
}

TEST_F(GlyphCacheTest, FullStoresStartAgainAndLongLinesAreNotKept) {
    // kMaxLayouts + 1 distinct texts, one more than the store holds; the three letters spell i in
    // base 26, so i = 27 gives "bba".
    for (size_t i = 0; i <= GlyphCache::kMaxLayouts; ++i) {
        const std::u32string text{char32_t(U'a' + i % 26), char32_t(U'a' + i / 26 % 26),
                                  char32_t(U'a' + i / 676)};
        (void)cache->LayOut(*font, text);
    }
    EXPECT_EQ(cache->LayoutCount(), 1u) << "emptied when full, then the newest kept";

    const std::u32string longLine(GlyphCache::kMaxCachedLine + 1, U'x');
    const quill::TextLayout& layout = cache->LayOut(*font, longLine);
    // The uncached layout still has one glyph for each 'x'.
    EXPECT_EQ(layout.glyphs.size(), longLine.size());
    EXPECT_EQ(cache->LayoutCount(), 1u);

    cache->SetEnabled(false);
    (void)cache->LayOut(*font, U"N");
    (void)cache->Glyph(*font, 1);
    // After SetEnabled(false) both counts read zero, so the layout stored earlier is no longer
    // counted either.
    EXPECT_EQ(cache->LayoutCount(), 0u);
    EXPECT_EQ(cache->GlyphCount(), 0u);
}

} // namespace
