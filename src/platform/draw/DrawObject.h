#pragma once

#include "base/Geometry.h"
#include "platform/draw/LogicalFont.h"
#include "platform/draw/PixelView.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quill {

// The kinds of drawing object; a context has one selection slot per kind.
enum class DrawObjectKind : uint8_t { Pen, Brush, Font, Bitmap };
constexpr int kDrawObjectKinds = 4;

// A drawing object: what a handle names. Objects are shared: the wrapper
// that made one holds it, and so does every context it is selected into, so
// an object deleted while still selected lives on until that context lets
// it go. Stock objects are made once and live for the whole run.
class DrawObject {
public:
    DrawObject(const DrawObject&) = delete;
    DrawObject& operator=(const DrawObject&) = delete;
    virtual ~DrawObject() = default;

    [[nodiscard]] DrawObjectKind kind() const { return kind_; }
    [[nodiscard]] bool isStock() const { return stock_; }
    // The number of contexts it is selected into now.
    [[nodiscard]] int selections() const { return selections_; }

protected:
    DrawObject(DrawObjectKind kind, bool stock) : kind_(kind), stock_(stock) {}

private:
    friend class DrawContext;
    DrawObjectKind kind_;
    bool stock_;
    int selections_ = 0;
};

using DrawObjectHandle = std::shared_ptr<DrawObject>;

enum class PenStyle : uint8_t { Solid, Null };

// Lines and outlines: a style, a width in logical units (0 and 1 both mean
// one pixel) and a colour word.
class PenObject final : public DrawObject {
public:
    PenObject(PenStyle style, int width, uint32_t colour, bool stock = false)
        : DrawObject(DrawObjectKind::Pen, stock), style(style), width(width), colour(colour) {}

    const PenStyle style;
    const int width;
    const uint32_t colour;
};

// A copy of a bitmap's pixels that a pattern brush tiles. A monochrome
// pattern is drawn in the context's text colour (dark pixels) and
// background colour (light pixels).
struct PatternImage {
    int width = 0;
    int height = 0;
    bool monochrome = false;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top-down
};

enum class BrushStyle : uint8_t { Solid, Null, Pattern };

// Fills: a solid colour word, nothing, or a tiled pattern aligned to the
// device's origin.
class BrushObject final : public DrawObject {
public:
    BrushObject(BrushStyle style, uint32_t colour, bool stock = false)
        : DrawObject(DrawObjectKind::Brush, stock), style(style), colour(colour) {}
    BrushObject(std::shared_ptr<const PatternImage> pattern)
        : DrawObject(DrawObjectKind::Brush, false), style(BrushStyle::Pattern), colour(0),
          pattern(std::move(pattern)) {}

    const BrushStyle style;
    const uint32_t colour;
    const std::shared_ptr<const PatternImage> pattern;
};

class FontObject final : public DrawObject {
public:
    explicit FontObject(LogicalFont description, bool stock = false)
        : DrawObject(DrawObjectKind::Font, stock), description(std::move(description)) {}

    const LogicalFont description;
};

// A bitmap: 32-bit pixels a memory context draws into, either its own or
// borrowed from a pixel surface for as long as it is selected. A monochrome
// bitmap holds black and white; read as a source it is drawn in the
// context's text colour (black pixels) and background colour (white ones).
//
// A bitmap has a device scale: the pixels it holds per framework pixel each
// way. Plain bitmaps have 1; one made for a window of a dense screen, or
// loaded from an image made for it, has that screen's scale, so that
// drawing into it and copying it to the window stays sharp.
class BitmapObject final : public DrawObject {
public:
    // The largest bitmap: 16384 pixels on a side and 64 Mi pixels in all.
    static constexpr int kMaxDimension = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

    // A bitmap of the size, all black; null when the size is out of range or
    // the memory cannot be had.
    [[nodiscard]] static std::shared_ptr<BitmapObject> create(Size size, bool monochrome,
                                                              bool stock = false);
    // A colour bitmap of the size in pixels that holds scale pixels per
    // framework pixel each way; null as for create.
    [[nodiscard]] static std::shared_ptr<BitmapObject> createScaled(Size size, int scale);
    // A bitmap over pixels the caller keeps alive while it is in use.
    [[nodiscard]] static std::shared_ptr<BitmapObject> borrow(PixelView view, int scale = 1);

    // In pixels.
    [[nodiscard]] Size size() const { return {view_.width, view_.height}; }
    // In framework pixels: the pixels divided by the scale.
    [[nodiscard]] Size frameworkSize() const {
        return {view_.width / scale_, view_.height / scale_};
    }
    [[nodiscard]] int scale() const { return scale_; }
    [[nodiscard]] bool isMonochrome() const { return monochrome_; }
    [[nodiscard]] const PixelView& view() const { return view_; }
    // Whether a memory context draws into it now (one at a time).
    [[nodiscard]] bool isInMemoryContext() const { return inMemoryContext_; }

    // The pixels as a pattern image.
    [[nodiscard]] std::shared_ptr<const PatternImage> toPattern() const;

private:
    friend class DrawContext;
    BitmapObject(bool stock) : DrawObject(DrawObjectKind::Bitmap, stock) {}

    std::vector<uint32_t> pixels_;
    PixelView view_;
    int scale_ = 1;
    bool monochrome_ = false;
    bool inMemoryContext_ = false;
};

} // namespace quill
