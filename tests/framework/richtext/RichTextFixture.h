#pragma once

#include "base/KChar.h"
#include "base/KStr.h"
#include "framework/richtext/RichText.h"
#include "framework/richtext/RunReader.h"
#include "platform/Surface.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/FontSystem.h"
#include "platform/gdi/KDC.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace quill::test {

// Pixels as surfaces hold them (0x00RRGGBB).
constexpr uint32_t kWhitePixel = 0xFFFFFF;
constexpr uint32_t kBlackPixel = 0x000000;

// Every pixel of a surface, row after row.
inline std::vector<uint32_t> pixelsOf(const Surface& surface) {
    return {surface.data(), surface.data() + size_t(surface.width()) * size_t(surface.height())};
}

// The bounds of every pixel inside `area` that is not white.
inline Rect inkBounds(const Surface& surface, const Rect& area) {
    Rect bounds;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (surface.pixel({x, y}) != kWhitePixel)
                bounds = bounds.unite({x, y, x + 1, y + 1});
    return bounds;
}

// Rich strings built piece by piece, so that each test shows what it holds.
class RichString {
public:
    RichString& Text(std::string_view ascii) {
        text_.AppendText(ascii);
        return *this;
    }
    RichString& Utf8(std::string_view utf8, uint8_t preferredSet = KChar::kDefaultSet) {
        text_ += KStr::Utf8(utf8, preferredSet);
        return *this;
    }
    RichString& CodePage(std::string_view bytes, int codePageClass) {
        text_.AppendCodePage(bytes, codePageClass);
        return *this;
    }
    RichString& Commands(std::string_view commands) {
        AppendStyleCommands(text_, commands);
        return *this;
    }
    RichString& Mark(uint16_t code) {
        AppendMark(text_, code);
        return *this;
    }
    RichString& Controls(std::initializer_list<uint8_t> codes) {
        for (uint8_t code : codes)
            text_.AppendChar(KChar(code, rich_set::Controls));
        return *this;
    }
    // Bytes of the formula set: the group opener and closer, signs.
    RichString& Formula(std::string_view bytes) {
        for (char byte : bytes)
            text_.AppendChar(KChar(uint8_t(byte), rich_set::Formula));
        return *this;
    }

    [[nodiscard]] const KStr& Str() const { return text_; }
    operator const KStr&() const { return text_; }

private:
    KStr text_;
};

// A formula group around its content: Open() + ... + Close().
constexpr char kOpen = char(rich_byte::GroupOpener);
constexpr char kClose = char(rich_byte::GroupCloser);

// A context over a small white surface of its own.
class RichTextTest : public testing::Test {
protected:
    void SetUp() override {
        if (!FontSystem::forThread().isAvailable())
            GTEST_SKIP() << "fontconfig or FreeType could not start";
    }

    void Clear() { surface.fillRect(surface.bounds(), kWhitePixel); }

    // The bounds of every pixel that is not white.
    [[nodiscard]] Rect Ink() const { return InkIn(surface.bounds()); }
    [[nodiscard]] Rect InkIn(const Rect& area) const { return inkBounds(surface, area); }
    [[nodiscard]] int CountPixels(uint32_t pixel) const {
        int count = 0;
        for (int y = 0; y < surface.height(); ++y)
            for (uint32_t value : surface.row(y))
                count += value == pixel;
        return count;
    }

    Surface surface{240, 60, kWhitePixel};
    KDC dc{wholeSurfaceTarget(surface)};
};

} // namespace quill::test
