#pragma once

#include "base/Geometry.h"
#include "platform/WindowTypes.h"
#include "platform/draw/DrawContext.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class KGDIOBJ;
class KBrush;

// A device context: a drawing context, the window it belongs to, and for
// each kind of drawing object the wrapper selected now and the handle that
// was there before the first wrapper of that kind came (put back when the
// context is released).
//
// Coordinates: a point (x, y) is first made relative to the context's
// origin and its y multiplied by the sign of the map mode (+1 in the text
// map mode, -1 in the others), so that y grows downwards in every mode.
// Rectangles are inclusive: (x0, y0)-(x1, y1) is ordered so that x0 <= x1
// and y0 <= y1, then widened by one to the exclusive form the drawing
// context takes. So FillRect(0, 0, 9, 9, ...) covers 10 x 10 pixels.
//
// Every context starts with baseline text alignment and a transparent
// background. Without a context (IsValid false) every call does nothing.
class KDC {
public:
    KDC() = default;
    // A context over a target the window system handed out (the background
    // erase of a window being painted); the target outlives the context.
    explicit KDC(const quill::DrawTarget& target, quill::WindowHandle window = {});
    KDC(const KDC&) = delete;
    KDC& operator=(const KDC&) = delete;
    virtual ~KDC();

    [[nodiscard]] bool IsValid() const { return context_ != nullptr; }
    [[nodiscard]] quill::DrawContext* Context() { return context_.get(); }
    [[nodiscard]] const quill::DrawContext* Context() const { return context_.get(); }
    [[nodiscard]] quill::WindowHandle Window() const { return window_; }

    // ---- objects
    // Selects a wrapper into its kind's slot, replacing the wrapper there.
    // Selecting the current wrapper does nothing. The handle first replaced
    // in a slot is remembered to be put back. A wrapper selected into
    // another context leaves that one first. False when refused (no
    // handle, or a bitmap this context cannot take).
    bool Select(KGDIOBJ& object);
    // Puts back the handles the context started with and forgets the
    // wrappers selected.
    void RestoreObjects();
    [[nodiscard]] KGDIOBJ* Selected(quill::DrawObjectKind kind) const {
        return slots_[size_t(kind)].current;
    }

    // ---- attributes
    uint32_t SetTextColour(uint32_t colour);
    uint32_t SetBkColour(uint32_t colour);
    quill::BackgroundMode SetBkMode(quill::BackgroundMode mode);
    uint32_t SetTextAlign(uint32_t flags);
    quill::MapMode SetMapMode(quill::MapMode mode);
    [[nodiscard]] int YSign() const { return ySign_; }
    // The point of this context's coordinates that drawing calls measure from.
    void SetOrigin(int x, int y) { origin_ = {x, y}; }
    [[nodiscard]] quill::Point Origin() const { return origin_; }
    void SetViewportOrigin(int x, int y);

    // ---- clipping
    // Narrows the clip to the inclusive rectangle; false when nothing is
    // left to draw in.
    bool IntersectClipRect(int left, int top, int right, int bottom);
    void SaveClip();
    void RestoreClip();

    // ---- drawing (this context's coordinates; rectangles inclusive)
    void SetPixel(int x, int y, uint32_t colour);
    [[nodiscard]] uint32_t GetPixel(int x, int y) const;
    void MoveTo(int x, int y);
    // A line with the pen to (x, y), that point left out.
    void LineTo(int x, int y);
    void Line(int x0, int y0, int x1, int y1);
    // A one-pixel outline in a colour.
    void FrameRect(int left, int top, int right, int bottom, uint32_t colour);
    void FillRect(int left, int top, int right, int bottom, const KBrush& brush);
    void FillRect(int left, int top, int right, int bottom, uint32_t colour);
    // With the current pen and brush.
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(std::span<const quill::Point> points);
    void FocusRect(int left, int top, int right, int bottom);
    void InvertRect(int left, int top, int right, int bottom);
    // Fills with the current brush through a raster operation (quill::rop).
    void PatBlt(int left, int top, int right, int bottom, uint32_t operation = quill::rop::PatCopy);
    bool BitBlt(int x, int y, int width, int height, const KDC& source, int sourceX, int sourceY,
                uint32_t operation = quill::rop::SrcCopy);
    bool StretchBlt(int x, int y, int width, int height, const KDC& source, int sourceX,
                    int sourceY, int sourceWidth, int sourceHeight,
                    uint32_t operation = quill::rop::SrcCopy);
    // The same from a bare drawing context, the source rectangle in its
    // own logical coordinates (exclusive).
    bool StretchBlt(int x, int y, int width, int height, const quill::DrawContext& source,
                    const quill::Rect& sourceRect, uint32_t operation = quill::rop::SrcCopy);
    // Copies the source rectangle (its own logical coordinates, exclusive)
    // one device pixel to one, its top-left corner at (x, y): a picture
    // made at screen resolution, shown as it is at any device scale.
    bool CopyPixels(int x, int y, const quill::DrawContext& source, const quill::Rect& sourceRect);
    // Moves the pixels of the inclusive rectangle by (dx, dy), writing only
    // inside it. exposed receives the bounds of what was uncovered, in this
    // context's coordinates, exclusive (as invalidation takes it).
    bool ScrollArea(int dx, int dy, int left, int top, int right, int bottom,
                    quill::Rect* exposed = nullptr);

    // ---- text: code-page bytes (read in the font's character set) and
    // UTF-16; the extent is the drawn advance and the cell height.
    bool TextOut(int x, int y, std::string_view bytes);
    bool TextOutW(int x, int y, std::u16string_view text);
    [[nodiscard]] quill::Size TextExtent(std::string_view bytes);
    [[nodiscard]] quill::Size TextExtentW(std::u16string_view text);
    [[nodiscard]] quill::TextMetrics TextMetrics();

    [[nodiscard]] int DeviceCaps(int index) const;
    // Device pixels per framework pixel (1 without a context).
    [[nodiscard]] int DeviceScale() const;

protected:
    // Takes a new context (releasing any held) and sets it up.
    void AttachContext(std::unique_ptr<quill::DrawContext> context, quill::WindowHandle window);
    // Restores the original objects and lets the context go.
    void ReleaseContext();

private:
    friend class KGDIOBJ;

    struct Slot {
        KGDIOBJ* current = nullptr;
        quill::DrawObjectHandle original;
    };

    // Takes the wrapper out of its slot, putting the original handle back.
    void Deselect(KGDIOBJ& object);
    [[nodiscard]] quill::Point Map(int x, int y) const;
    [[nodiscard]] quill::Rect MapInclusive(int left, int top, int right, int bottom) const;

    std::unique_ptr<quill::DrawContext> context_;
    quill::WindowHandle window_;
    std::array<Slot, quill::kDrawObjectKinds> slots_{};
    int ySign_ = 1;
    quill::Point origin_;
};

namespace quill {
// Keeps a context's clip for a scope: narrow it freely inside.
class SavedClip {
public:
    explicit SavedClip(KDC& dc) : dc_(dc) { dc_.SaveClip(); }
    SavedClip(const SavedClip&) = delete;
    SavedClip& operator=(const SavedClip&) = delete;
    ~SavedClip() { dc_.RestoreClip(); }

private:
    KDC& dc_;
};
} // namespace quill
