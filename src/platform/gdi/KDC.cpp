/*
 * Wraps a quill::DrawContext with coordinate mapping and object selection for KDC. Each drawing
 * call maps its coordinates through Map or MapInclusive, applying origin_ and the map mode's y
 * sign in 64-bit arithmetic. When there is no context, calls do nothing or return a neutral value.
 * Select keeps one slot per object kind, remembering the first object the context held, and
 * Deselect and RestoreObjects put that object back. A selected KGDIOBJ and its KDC point at each
 * other until it is deselected or the context is released.
 */
#include "platform/gdi/KDC.h"

#include "platform/gdi/KBrush.h"
#include "platform/gdi/KGDIOBJ.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Coordinates are worked in 64 bits and brought back into range, so that
// no sum of a caller's values can overflow.
int clamped(long long value) {
    // Values past the int range are pinned to INT32_MIN or INT32_MAX instead of wrapping.
    return int(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

KDC::KDC(const quill::DrawTarget& target, quill::WindowHandle window) {
    AttachContext(std::make_unique<quill::DrawContext>(target), window);
}

KDC::~KDC() {
    ReleaseContext();
}

void KDC::AttachContext(std::unique_ptr<quill::DrawContext> context, quill::WindowHandle window) {
    // Any earlier context is released first, which selects its original objects back into it
    // before it is destroyed. ySign_ and origin_ then return to their defaults for the new
    // context.
    ReleaseContext();
    context_ = std::move(context);
    window_ = window;
    ySign_ = 1;
    origin_ = {};
    if (!context_)
        return;
    // Text is placed by its baseline and drawn without a background box
    // everywhere in the library.
    context_->setTextAlign(quill::text_align::Baseline | quill::text_align::Left);
    context_->setBackgroundMode(quill::BackgroundMode::Transparent);
}

void KDC::ReleaseContext() {
    // Objects are restored while the context still exists, because RestoreObjects selects into it.
    RestoreObjects();
    context_.reset();
}

bool KDC::Select(KGDIOBJ& object) {
    // Fails when there is no context or the object is not live. Selecting the current object again
    // succeeds without doing anything.
    if (!context_ || !object.IsLive())
        return false;
    Slot& slot = slots_[size_t(object.Kind())];
    if (slot.current == &object)
        return true;
    // An object selected in another KDC is taken out of it first, so its single dc_ link moves
    // here.
    if (object.dc_ && object.dc_ != this)
        object.dc_->Deselect(object);
    quill::DrawObjectHandle replaced = context_->select(object.Handle());
    // A null result means the context refused the object, and the slot is left as it was.
    if (!replaced)
        return false;
    // The object that was pushed out loses its link back to this wrapper.
    if (slot.current)
        slot.current->dc_ = nullptr;
    // Only the first replaced handle is kept, and that is what Deselect and RestoreObjects select
    // back.
    if (!slot.original)
        slot.original = std::move(replaced);
    slot.current = &object;
    object.dc_ = this;
    return true;
}

void KDC::Deselect(KGDIOBJ& object) {
    Slot& slot = slots_[size_t(object.Kind())];
    // An object that is not current in its kind's slot is left alone.
    if (slot.current != &object)
        return;
    if (context_ && slot.original)
        context_->select(slot.original);
    slot.current = nullptr;
    object.dc_ = nullptr;
}

// Every slot ends empty with no original kept, so the next Select starts afresh.
void KDC::RestoreObjects() {
    for (Slot& slot : slots_) {
        if (context_ && slot.original)
            context_->select(slot.original);
        if (slot.current)
            slot.current->dc_ = nullptr;
        slot.current = nullptr;
        slot.original.reset();
    }
}

quill::Point KDC::Map(int x, int y) const {
    // Example: with origin_ (10, 20) and ySign_ -1, the point (15, 5) maps to (5, 15).
    return {clamped((long long)x - origin_.x), clamped(((long long)y - origin_.y) * ySign_)};
}

// The caller's right and bottom are inclusive, and the result has exclusive right and bottom with
// its corners sorted. For example, (0, 0, 9, 4) with ySign_ -1 becomes left 0, top -4, right 10,
// bottom 1.
quill::Rect KDC::MapInclusive(int left, int top, int right, int bottom) const {
    const quill::Point a = Map(left, top);
    const quill::Point b = Map(right, bottom);
    return {std::min(a.x, b.x), std::min(a.y, b.y), clamped((long long)std::max(a.x, b.x) + 1),
            clamped((long long)std::max(a.y, b.y) + 1)};
}

uint32_t KDC::SetTextColour(uint32_t colour) {
    return context_ ? context_->setTextColour(colour) : 0;
}

uint32_t KDC::SetBkColour(uint32_t colour) {
    return context_ ? context_->setBackgroundColour(colour) : 0;
}

quill::BackgroundMode KDC::SetBkMode(quill::BackgroundMode mode) {
    return context_ ? context_->setBackgroundMode(mode) : quill::BackgroundMode::Transparent;
}

uint32_t KDC::SetTextAlign(uint32_t flags) {
    return context_ ? context_->setTextAlign(flags) : 0;
}

quill::MapMode KDC::SetMapMode(quill::MapMode mode) {
    if (!context_)
        return quill::MapMode::Text;
    const quill::MapMode previous = context_->setMapMode(mode);
    // The sign is read back from the context's mode, not from the argument, so it matches whatever
    // mode the context actually holds.
    ySign_ = context_->mapMode() == quill::MapMode::Text ? 1 : -1;
    return previous;
}

void KDC::SetViewportOrigin(int x, int y) {
    if (context_)
        context_->setViewportOrigin({x, y});
}

bool KDC::IntersectClipRect(int left, int top, int right, int bottom) {
    // Clip edges are inclusive and mapped the same way as the shape calls.
    return context_ && context_->intersectClip(MapInclusive(left, top, right, bottom));
}

void KDC::SaveClip() {
    if (context_)
        context_->saveClip();
}

void KDC::RestoreClip() {
    if (context_)
        context_->restoreClip();
}

void KDC::SetPixel(int x, int y, uint32_t colour) {
    if (context_)
        context_->setPixel(Map(x, y), colour);
}

uint32_t KDC::GetPixel(int x, int y) const {
    return context_ ? context_->getPixel(Map(x, y)) : 0;
}

void KDC::MoveTo(int x, int y) {
    if (context_)
        context_->moveTo(Map(x, y));
}

void KDC::LineTo(int x, int y) {
    if (context_)
        context_->lineTo(Map(x, y));
}

void KDC::Line(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    LineTo(x1, y1);
}

void KDC::FrameRect(int left, int top, int right, int bottom, uint32_t colour) {
    if (context_)
        context_->frameRect(MapInclusive(left, top, right, bottom), colour);
}

void KDC::FillRect(int left, int top, int right, int bottom, const KBrush& brush) {
    // The handle is taken to be a BrushObject; a brush with no handle draws nothing.
    const auto* object = static_cast<const quill::BrushObject*>(brush.Handle().get());
    if (context_ && object)
        context_->fillRect(MapInclusive(left, top, right, bottom), *object);
}

void KDC::FillRect(int left, int top, int right, int bottom, uint32_t colour) {
    if (context_)
        context_->fillRect(MapInclusive(left, top, right, bottom), colour);
}

void KDC::Rectangle(int left, int top, int right, int bottom) {
    if (context_)
        context_->rectangle(MapInclusive(left, top, right, bottom));
}

void KDC::Ellipse(int left, int top, int right, int bottom) {
    if (context_)
        context_->ellipse(MapInclusive(left, top, right, bottom));
}

void KDC::Polygon(std::span<const quill::Point> points) {
    if (!context_)
        return;
    // The caller's points are const, so mapped copies are passed to the context.
    std::vector<quill::Point> mapped;
    mapped.reserve(points.size());
    for (const quill::Point& p : points)
        mapped.push_back(Map(p.x, p.y));
    context_->polygon(mapped);
}

void KDC::FocusRect(int left, int top, int right, int bottom) {
    if (context_)
        context_->drawFocusRect(MapInclusive(left, top, right, bottom));
}

void KDC::InvertRect(int left, int top, int right, int bottom) {
    if (context_)
        context_->invertRect(MapInclusive(left, top, right, bottom));
}

void KDC::PatBlt(int left, int top, int right, int bottom, uint32_t operation) {
    if (context_)
        context_->patBlt(MapInclusive(left, top, right, bottom), operation);
}

bool KDC::BitBlt(int x, int y, int width, int height, const KDC& source, int sourceX, int sourceY,
                 uint32_t operation) {
    // A block transfer is a stretch with the same extents on both sides.
    return StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height, operation);
}

bool KDC::StretchBlt(int x, int y, int width, int height, const KDC& source, int sourceX,
                     int sourceY, int sourceWidth, int sourceHeight, uint32_t operation) {
    if (!context_ || !source.context_)
        return false;
    // Corners keep their order, so that negative extents still mirror.
    const quill::Point sourceA = source.Map(sourceX, sourceY);
    // The far corner is mapped from the clamped sum, so a sourceWidth of -10 lies left of sourceX.
    const quill::Point sourceB = source.Map(clamped((long long)sourceX + sourceWidth),
                                            clamped((long long)sourceY + sourceHeight));
    return StretchBlt(x, y, width, height, *source.context_,
                      {sourceA.x, sourceA.y, sourceB.x, sourceB.y}, operation);
}

bool KDC::StretchBlt(int x, int y, int width, int height, const quill::DrawContext& source,
                     const quill::Rect& sourceRect, uint32_t operation) {
    if (!context_)
        return false;
    const quill::Point a = Map(x, y);
    // The destination corners are passed unsorted, in the same way as the source corners.
    const quill::Point b = Map(clamped((long long)x + width), clamped((long long)y + height));
    return context_->stretchBlt({a.x, a.y, b.x, b.y}, source, sourceRect, operation);
}

bool KDC::CopyPixels(int x, int y, const quill::DrawContext& source,
                     const quill::Rect& sourceRect) {
    if (!context_)
        return false;
    return context_->copyPixels(Map(x, y), source, sourceRect);
}

bool KDC::ScrollArea(int dx, int dy, int left, int top, int right, int bottom,
                     quill::Rect* exposed) {
    // exposed is cleared first, so every failure leaves it empty.
    if (exposed)
        *exposed = {};
    if (!context_)
        return false;
    const quill::Rect area = MapInclusive(left, top, right, bottom);
    quill::Rect uncovered;
    // dy takes the same y sign as mapped coordinates.
    const bool done = context_->scroll({dx, dy * ySign_}, area, area, &uncovered);
    if (exposed && !uncovered.isEmpty()) {
        // Back from the drawing context's coordinates to this context's.
        const int y0 = clamped((long long)uncovered.top * ySign_ + origin_.y);
        const int y1 = clamped((long long)uncovered.bottom * ySign_ + origin_.y);
        *exposed = {clamped((long long)uncovered.left + origin_.x), std::min(y0, y1),
                    clamped((long long)uncovered.right + origin_.x), std::max(y0, y1)};
    }
    return done;
}

bool KDC::TextOut(int x, int y, std::string_view bytes) {
    // The point goes to the context as given; AttachContext set the context to align text by its
    // left baseline.
    return context_ && context_->textOut(Map(x, y), bytes);
}

bool KDC::TextOutW(int x, int y, std::u16string_view text) {
    return context_ && context_->textOut(Map(x, y), text);
}

quill::Size KDC::TextExtent(std::string_view bytes) {
    if (!context_)
        return {};
    const quill::Size size = context_->textExtent(bytes);
    return {size.width, size.height};
}

quill::Size KDC::TextExtentW(std::u16string_view text) {
    if (!context_)
        return {};
    const quill::Size size = context_->textExtent(text);
    return {size.width, size.height};
}

quill::TextMetrics KDC::TextMetrics() {
    return context_ ? context_->textMetrics() : quill::TextMetrics{};
}

int KDC::DeviceCaps(int index) const {
    return context_ ? context_->deviceCaps(index) : 0;
}

int KDC::DeviceScale() const {
    // Without a context the scale is 1, so CreateCompatible then makes an unscaled bitmap.
    return context_ ? context_->deviceScale() : 1;
}
