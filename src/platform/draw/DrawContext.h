#pragma once

#include "base/Geometry.h"
#include "platform/Region.h"
#include "platform/WindowTypes.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/DrawObject.h"
#include "platform/draw/DrawTypes.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

class PaletteTable;
struct RealisedFont;
struct TextLayout;
struct BrushPaint;

// What a context draws on.
enum class ContextKind : uint8_t {
    // No pixels: measures text and answers questions, draws nothing.
    Information,
    // A window's part of its top-level back surface (painting, or outside it).
    Window,
    // The bitmap selected into it.
    Memory,
};

// Text metrics in logical units, laid out as the classic record: the cell is
// height = ascent + descent; internal leading is the part of the cell above
// the em square (accents); external leading is the room the font asks for
// between lines.
struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
};

// A drawing context over 32-bit pixels: the attributes and primitives the
// framework draws with.
//
// Coordinates are logical: a point goes to the device as
//   device = ((logical - window origin) * map scale + viewport origin)
//            * device scale,
// with y negated in every map mode but Text. The map scale is the map
// mode's (pixels per unit); the viewport origin is in framework pixels; the
// device scale is the number of device pixels per framework pixel each way:
// the window system's for a window (screen pixels), the bitmap's for a
// memory context. Every primitive converts its coordinates, then clips
// against the clip rectangle, the window's visible part and the pixels
// themselves before it touches a pixel.
//
// At a device scale above 1 every edge lands on its coordinate times the
// scale: a one-pixel pen draws a band the scale wide, fonts are realised at
// the scaled height (so text stays sharp), patterns and focus dots grow
// with it, and a bitmap of another scale is scaled smoothly.
//
// Rectangles are the system's: right and bottom edges lie outside. Colours
// are 0x00BBGGRR words; palette-index words resolve through the selected
// palette (the process palette until another is selected).
//
// Objects (pen, brush, font, bitmap) are selected by handle; the context
// holds what it has selected, so a deleted object lives on until it is
// replaced here. A new context holds the black pen, the white brush, the
// system font and (memory contexts) a 1 x 1 bitmap; its text colour is black,
// its background white and opaque, its text aligned to the top left.
class DrawContext {
public:
    explicit DrawContext(ContextKind kind = ContextKind::Information);
    // A window context: the target's surface, origin and clip, on a window
    // whose client area has the given size (taken from the target when 0).
    explicit DrawContext(const DrawTarget& target, Size clientSize = {});
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;
    ~DrawContext();

    [[nodiscard]] ContextKind kind() const { return kind_; }
    // Whether it has pixels to draw on.
    [[nodiscard]] bool hasPixels() const { return !view_.isEmpty(); }
    // The size of the drawing surface in device pixels (the window's client
    // area times the device scale, the bitmap); 0 x 0 for an information
    // context.
    [[nodiscard]] Size deviceSize() const { return deviceSize_; }
    // Device pixels per framework pixel each way: the window system's scale
    // for window and information contexts, the selected bitmap's for a
    // memory context.
    [[nodiscard]] int deviceScale() const { return scale_; }

    // ---- objects
    // Selects the object into its kind's slot and returns the object it
    // replaced. Null (and nothing changes) for a null handle, for a bitmap
    // outside a memory context, and for a bitmap another memory context
    // draws into.
    DrawObjectHandle select(DrawObjectHandle object);
    [[nodiscard]] const DrawObjectHandle& selected(DrawObjectKind kind) const {
        return selected_[size_t(kind)];
    }
    // Null goes back to the process palette. Returns the one it replaced.
    std::shared_ptr<PaletteTable> selectPalette(std::shared_ptr<PaletteTable> palette);
    // The entries of the palette in use; every entry resolves from now on.
    int realisePalette();

    // ---- attributes; each setter returns the value it replaced
    uint32_t setTextColour(uint32_t colour);
    uint32_t setBackgroundColour(uint32_t colour);
    BackgroundMode setBackgroundMode(BackgroundMode mode);
    uint32_t setTextAlign(uint32_t flags);
    [[nodiscard]] uint32_t textColour() const { return textColour_; }
    [[nodiscard]] uint32_t backgroundColour() const { return backgroundColour_; }
    [[nodiscard]] BackgroundMode backgroundMode() const { return backgroundMode_; }
    [[nodiscard]] uint32_t textAlign() const { return textAlign_; }
    // A colour word as the 0x00RRGGBB pixel it draws.
    [[nodiscard]] uint32_t pixelOf(uint32_t colour) const;

    // ---- coordinates
    MapMode setMapMode(MapMode mode);
    [[nodiscard]] MapMode mapMode() const { return mapMode_; }
    Point setWindowOrigin(Point logical);
    Point setViewportOrigin(Point device);
    [[nodiscard]] Point windowOrigin() const { return windowOrigin_; }
    [[nodiscard]] Point viewportOrigin() const { return viewportOrigin_; }
    [[nodiscard]] Point toDevice(Point logical) const;
    [[nodiscard]] Point toLogical(Point device) const;
    // A rectangle in device pixels, ordered.
    [[nodiscard]] Rect toDevice(const Rect& logical) const;
    // A horizontal distance in device pixels and back (always >= 0; the
    // device scale included).
    [[nodiscard]] int lengthToDevice(int logical) const;
    [[nodiscard]] int lengthToLogical(int device) const;

    // ---- clipping
    // Narrows the clip to the rectangle (logical). Returns false when
    // nothing is left to draw in.
    bool intersectClip(const Rect& logical);
    // Saving and restoring the clip nest; resetClip forgets every narrowing.
    void saveClip();
    void restoreClip();
    void resetClip();
    // The bounds of where drawing can land, in logical coordinates.
    [[nodiscard]] Rect clipBox() const;

    // ---- primitives
    void setPixel(Point p, uint32_t colour);
    // The colour word (0x00BBGGRR) at a point; 0 where nothing is visible.
    [[nodiscard]] uint32_t getPixel(Point p) const;
    Point moveTo(Point p);
    [[nodiscard]] Point currentPosition() const { return currentPosition_; }
    // A line with the pen from the current position to p, p itself left out;
    // p becomes the current position.
    void lineTo(Point p);
    // A one-pixel outline of the rectangle in a colour (no pen involved).
    void frameRect(const Rect& rect, uint32_t colour);
    void fillRect(const Rect& rect, const BrushObject& brush);
    void fillRect(const Rect& rect, uint32_t colour);
    // Outline with the pen inside the rectangle, the inside with the brush.
    void rectangle(const Rect& rect);
    // The ellipse that fills the rectangle: outline with the pen (inside
    // the rectangle), inside with the brush.
    void ellipse(const Rect& rect);
    // Closed polygon: inside by the even-odd rule with the brush, edges with
    // the pen.
    void polygon(std::span<const Point> points);
    // A dotted outline that a second call removes: every other pixel of the
    // rectangle's edge inverted.
    void drawFocusRect(const Rect& rect);
    void invertRect(const Rect& rect);
    // Fills the rectangle with the brush through a raster operation that
    // uses no source (PatCopy, PatInvert, DstInvert, Blackness, Whiteness).
    void patBlt(const Rect& rect, uint32_t operation);

    // Copies width x height pixels from source at sourceOrigin to destination
    // (both logical, each in its own context). Pixels the source cannot show
    // (outside its clip or pixels) are not copied. False when either context
    // has no pixels.
    bool bitBlt(Point destination, Size size, const DrawContext& source, Point sourceOrigin,
                uint32_t operation);
    // Scales the source rectangle onto the destination rectangle (nearest
    // pixel). A negative width or height mirrors. A colour source of another
    // device scale copied as it is (SrcCopy) is scaled smoothly instead, so
    // that a plain bitmap is not blocky on a dense screen.
    bool stretchBlt(const Rect& destination, const DrawContext& source, const Rect& sourceRect,
                    uint32_t operation);
    // Copies the source rectangle (the source's logical coordinates) one
    // device pixel to one device pixel, its top-left corner at destination:
    // a picture made at screen resolution covers 1 / scale of its size in
    // framework pixels. False when either context has no pixels.
    bool copyPixels(Point destination, const DrawContext& source, const Rect& sourceRect);
    // Moves the pixels of scrollArea (whole drawing area when absent) by
    // delta, writing only inside clipArea (everywhere when absent). The
    // uncovered part, in logical coordinates, goes to exposed (its bounds).
    bool scroll(Point delta, const std::optional<Rect>& scrollArea,
                const std::optional<Rect>& clipArea, Rect* exposed);

    // ---- text
    // Draws at p, aligned by the text alignment, in the text colour, with
    // the selected font. Narrow text is read in the font's character set.
    bool textOut(Point p, std::string_view bytes);
    bool textOut(Point p, std::u16string_view text);
    bool textOut(Point p, std::u32string_view text);
    // Width (the total advance) and cell height in logical units: exactly
    // what textOut advances.
    [[nodiscard]] Size textExtent(std::string_view bytes);
    [[nodiscard]] Size textExtent(std::u16string_view text);
    [[nodiscard]] Size textExtent(std::u32string_view text);
    [[nodiscard]] TextMetrics textMetrics();

    [[nodiscard]] int deviceCaps(int index) const;

    // The bounds of what was drawn since the last call, in framework pixels
    // from the device origin (a window's client coordinates): device pixels
    // divided by the device scale, outwards.
    [[nodiscard]] Rect takeDrawnBounds();
    // The characters drawn since the last call that showed no glyph of
    // their own: no installed face had one (the missing-glyph box), or the
    // bytes did not convert (the replacement character).
    [[nodiscard]] int takeMissingGlyphs() { return std::exchange(missingGlyphs_, 0); }

private:
    void retarget();
    void rebuildCanvas();
    void replaceSelection(DrawObjectKind kind, DrawObjectHandle object);
    [[nodiscard]] BrushPaint brushPaint(const BrushObject* brush) const;
    [[nodiscard]] const PenObject* pen() const;
    [[nodiscard]] const BrushObject* brush() const;
    [[nodiscard]] int penWidthInPixels(const PenObject& pen) const;
    [[nodiscard]] bool sourceIsMonochrome() const;

    // device-space drawing
    void fillDeviceRect(const Rect& device, const BrushPaint& paint);
    void fillDeviceSpan(int y, int left, int right, const BrushPaint& paint);
    void plotDevice(Point device, uint32_t pixel);
    void stampDevice(Point device, int width, uint32_t pixel);
    void lineDevice(Point from, Point to, const PenObject& pen);
    void bandLineDevice(Point from, Point to, uint32_t pixel);
    void blitDevice(const Rect& target, bool mirrorX, bool mirrorY, const DrawContext& source,
                    const Rect& from, uint32_t operation);
    void blitDeviceSmoothly(const Rect& target, bool mirrorX, bool mirrorY,
                            const DrawContext& source, const Rect& from);
    // A device text advance in logical units, rounded up to whole
    // framework pixels so that measured text holds what is drawn.
    [[nodiscard]] int advanceToLogical(int deviceAdvance) const;
    void outlineDeviceRing(const Rect& box, int penWidth, uint32_t pixel, bool elliptic);

    // text
    [[nodiscard]] const RealisedFont* font();
    [[nodiscard]] std::u32string decode(std::string_view bytes);
    void drawGlyphs(Point baselineStart, const TextLayout& layout, const RealisedFont& font);

    ContextKind kind_;
    int scale_ = 1;
    PixelView view_;
    Point deviceOffset_;
    Size deviceSize_;
    // The part of the view the context may touch (window: its visible part).
    Region deviceClip_;
    // Narrowings of the clip, device coordinates; the last one applies.
    std::optional<Rect> userClip_;
    std::vector<std::optional<Rect>> savedClips_;
    Canvas canvas_;

    std::array<DrawObjectHandle, kDrawObjectKinds> selected_;
    std::shared_ptr<PaletteTable> palette_;

    uint32_t textColour_ = 0x000000;
    uint32_t backgroundColour_ = 0xFFFFFF;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
    uint32_t textAlign_ = text_align::Top | text_align::Left;
    MapMode mapMode_ = MapMode::Text;
    Point windowOrigin_;
    Point viewportOrigin_;
    Point currentPosition_;

    // The selected font realised at the current scale; null until needed.
    const RealisedFont* realisedFont_ = nullptr;
    int missingGlyphs_ = 0;
};

// Keeps the clip as it is for a scope: restores it when the scope ends.
class ClipScope {
public:
    explicit ClipScope(DrawContext& context) : context_(context) { context_.saveClip(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    ~ClipScope() { context_.restoreClip(); }

private:
    DrawContext& context_;
};

// A target over a whole surface, for drawing without a window.
[[nodiscard]] DrawTarget wholeSurfaceTarget(Surface& surface);

} // namespace quill
