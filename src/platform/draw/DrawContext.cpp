/*
 * Implements DrawContext's state: how a context binds to pixels, how selected objects are counted,
 * the logical-to-device mapping and the clip stack. The window constructor and retarget end with
 * rebuildCanvas, which intersects the device clip with the user clip and hands the result to
 * Canvas. Any change to the view, offset, device clip or user clip must be followed by that call,
 * or drawing uses a stale clip. Points pass through the map mode's fraction first, then the
 * integer device scale, and are clamped to kCoordinateLimit. Changing the map mode, the font or
 * the bitmap drops realisedFont_, so the font is realised again when next needed.
 */
#include "platform/draw/DrawContext.h"

#include "platform/Surface.h"
#include "platform/WindowSystem.h"
#include "platform/draw/BrushPaint.h"
#include "platform/draw/FontSystem.h"
#include "platform/draw/PaletteTable.h"
#include "platform/draw/StockObjects.h"

#include <algorithm>
#include <cstdint>

namespace quill {
namespace {

// Pixels per logical unit of each map mode, as a fraction.
struct Scale {
    long long numerator = 1;
    long long denominator = 1;
};

// Text mode, and any value not listed, maps one unit to one pixel.
constexpr Scale scaleOf(MapMode mode) {
    switch (mode) {
    case MapMode::LoMetric:
        return {kPixelsPerInch, 254}; // 0.1 mm
    case MapMode::HiMetric:
        return {kPixelsPerInch, 2540}; // 0.01 mm
    case MapMode::LoEnglish:
        return {kPixelsPerInch, 100}; // 0.01 inch
    case MapMode::HiEnglish:
        return {kPixelsPerInch, 1000}; // 0.001 inch
    case MapMode::Twips:
        return {kPixelsPerInch, 1440};
    case MapMode::Text:
        break;
    }
    return {1, 1};
}

// Device coordinates stay within this many pixels of the origin, so that
// sums and products of them cannot overflow; nothing that far out is visible.
constexpr long long kCoordinateLimit = 1LL << 29;

// value * numerator / denominator, rounded half up, for either sign.
int scaleRounded(long long value, long long numerator, long long denominator) {
    // This computes floor((2·v·n + d) / 2d), which is floor(v·n/d + 1/2). Example -2·1/3: twice =
    // -1 and divisor = 6. C++ truncates that to 0, but the remainder is non-zero and twice is
    // negative, so the next line lowers it to -1, the nearest integer to -0.67.
    const long long twice = 2 * value * numerator + denominator;
    const long long divisor = 2 * denominator;
    long long quotient = twice / divisor;
    if (twice % divisor != 0 && twice < 0)
        --quotient;
    return int(std::clamp<long long>(quotient, -kCoordinateLimit, kCoordinateLimit));
}

constexpr bool isValidMapMode(MapMode mode) {
    // Accepts only underlying values from Text through Twips, so an enum value cast from an
    // out-of-range integer is rejected.
    return int(mode) >= int(MapMode::Text) && int(mode) <= int(MapMode::Twips);
}

int clampCoordinate(long long value) {
    return int(std::clamp<long long>(value, -kCoordinateLimit, kCoordinateLimit));
}

// Quotients rounded towards minus and plus infinity.
int divideDown(int value, int divisor) {
    // The divisor must be positive; callers pass scale_, which is at least 1. Example -7 / 2: -((7
    // + 1) / 2) = -4.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}
int divideUp(int value, int divisor) {
    // Example 7 / 2: -divideDown(-7, 2) = -(-4) = 4.
    return -divideDown(-value, divisor);
}

// What drawing without a window or a bitmap measures for: the screen.
int screenScale() {
    const WindowSystem* system = WindowSystem::current();
    // Without a window system the scale falls back to 1.
    return system ? system->deviceScale() : 1;
}

} // namespace

DrawContext::DrawContext(ContextKind kind) : kind_(kind) {
    // A window context cannot exist without a target, so one asked for here becomes an information
    // context.
    if (kind_ == ContextKind::Window)
        kind_ = ContextKind::Information; // a window context needs its target
    if (kind_ == ContextKind::Information)
        scale_ = screenScale();
    // Stock objects are stored directly; replaceSelection counts only non-stock objects, so
    // bypassing it changes no count.
    selected_[size_t(DrawObjectKind::Pen)] = stockObject(StockObject::BlackPen);
    selected_[size_t(DrawObjectKind::Brush)] = stockObject(StockObject::WhiteBrush);
    selected_[size_t(DrawObjectKind::Font)] = stockObject(StockObject::SystemFont);
    if (kind_ == ContextKind::Memory)
        selected_[size_t(DrawObjectKind::Bitmap)] = stockObject(StockObject::DefaultBitmap);
    retarget();
}

DrawContext::DrawContext(const DrawTarget& target, Size clientSize)
    : DrawContext(ContextKind::Information) {
    // A null surface leaves the context as the information context the delegated constructor
    // built.
    if (!target.surface)
        return;
    kind_ = ContextKind::Window;
    // Keeping the scale at least 1 means the divisions by scale_ elsewhere never divide by zero.
    scale_ = std::max(1, target.scale);
    view_ = PixelView::of(*target.surface);
    deviceOffset_ = target.origin;
    deviceClip_ = target.clip;
    deviceClip_.intersect(view_.bounds());
    deviceSize_ = {clientSize.width * scale_, clientSize.height * scale_};
    // Example: clip bounds {100, 50, 300, 200} with origin {100, 50} give a visible right of 200
    // and bottom of 150. An updateRect right of 80 at scale 2 gives 160, so the size is 200 x 150.
    if (deviceSize_.width <= 0 || deviceSize_.height <= 0) {
        // Without the client size, the reach of what may be drawn stands in.
        const Rect visible = deviceClip_.bounds().offset({-deviceOffset_.x, -deviceOffset_.y});
        deviceSize_ = {std::max(visible.right, target.updateRect.right * scale_),
                       std::max(visible.bottom, target.updateRect.bottom * scale_)};
    }
    rebuildCanvas();
}

DrawContext::~DrawContext() {
    // Releasing every slot through replaceSelection undoes the selection counts and clears the
    // in-memory-context flag of a selected bitmap.
    for (size_t kind = 0; kind < selected_.size(); ++kind)
        replaceSelection(DrawObjectKind(kind), nullptr);
}

// Memory contexts draw on their bitmap; window contexts keep their target.
void DrawContext::retarget() {
    if (kind_ != ContextKind::Memory)
        return;
    const auto* bitmap =
        static_cast<const BitmapObject*>(selected_[size_t(DrawObjectKind::Bitmap)].get());
    view_ = bitmap ? bitmap->view() : PixelView{};
    scale_ = bitmap ? bitmap->scale() : 1;
    // The new bitmap may have another scale, so the font must be realised again.
    realisedFont_ = nullptr;
    deviceOffset_ = {};
    deviceSize_ = {view_.width, view_.height};
    deviceClip_ = Region(view_.bounds());
    // A user clip is in the old bitmap's device coordinates and means nothing on the new one, so
    // it and the saved clips are dropped.
    userClip_.reset();
    savedClips_.clear();
    rebuildCanvas();
}

void DrawContext::rebuildCanvas() {
    Region clip = deviceClip_;
    // The user clip is relative to the device origin; shifting it by the offset puts it in view
    // coordinates, like deviceClip_.
    if (userClip_)
        clip.intersect(userClip_->offset(deviceOffset_));
    canvas_.reset(view_, deviceOffset_, clip.rects());
}

void DrawContext::replaceSelection(DrawObjectKind kind, DrawObjectHandle object) {
    DrawObjectHandle& slot = selected_[size_t(kind)];
    // The old object is released before the new one is stored. select returns early when both are
    // the same handle, so no object is uncounted and recounted in one call.
    if (slot && !slot->isStock()) {
        --slot->selections_;
        if (slot->kind() == DrawObjectKind::Bitmap)
            static_cast<BitmapObject&>(*slot).inMemoryContext_ = false;
    }
    slot = std::move(object);
    if (slot && !slot->isStock()) {
        ++slot->selections_;
        if (slot->kind() == DrawObjectKind::Bitmap)
            static_cast<BitmapObject&>(*slot).inMemoryContext_ = true;
    }
}

DrawObjectHandle DrawContext::select(DrawObjectHandle object) {
    if (!object)
        return nullptr;
    const DrawObjectKind kind = object->kind();
    // Reselecting the same handle changes no count and reports that handle as the one replaced.
    if (selected_[size_t(kind)] == object)
        return object;
    if (kind == DrawObjectKind::Bitmap) {
        const auto& bitmap = static_cast<const BitmapObject&>(*object);
        // Stock bitmaps may be shared, but a non-stock bitmap already drawn into by a memory
        // context is refused.
        if (kind_ != ContextKind::Memory || (bitmap.isInMemoryContext() && !bitmap.isStock()))
            return nullptr;
    }
    // The handle is copied before replaceSelection overwrites the slot, so the caller gets back
    // what was replaced.
    DrawObjectHandle previous = selected_[size_t(kind)];
    replaceSelection(kind, std::move(object));
    if (kind == DrawObjectKind::Bitmap)
        retarget();
    if (kind == DrawObjectKind::Font)
        realisedFont_ = nullptr;
    return previous;
}

std::shared_ptr<PaletteTable> DrawContext::selectPalette(std::shared_ptr<PaletteTable> palette) {
    // A null palette_ means the process palette, so that palette is what gets reported as
    // replaced.
    std::shared_ptr<PaletteTable> previous = palette_ ? palette_ : processPalette();
    palette_ = std::move(palette);
    return previous;
}

int DrawContext::realisePalette() {
    return palette_ ? palette_->count() : processPalette()->count();
}

uint32_t DrawContext::setTextColour(uint32_t colour) {
    return std::exchange(textColour_, colour);
}

uint32_t DrawContext::setBackgroundColour(uint32_t colour) {
    return std::exchange(backgroundColour_, colour);
}

BackgroundMode DrawContext::setBackgroundMode(BackgroundMode mode) {
    // Any other value is ignored and the current mode is returned unchanged.
    if (mode != BackgroundMode::Transparent && mode != BackgroundMode::Opaque)
        return backgroundMode_;
    return std::exchange(backgroundMode_, mode);
}

uint32_t DrawContext::setTextAlign(uint32_t flags) {
    return std::exchange(textAlign_, flags);
}

uint32_t DrawContext::pixelOf(uint32_t colour) const {
    if (colour_word::isPaletteIndex(colour)) {
        const PaletteTable& table = palette_ ? *palette_ : *processPalette();
        colour = table.entry(colour_word::paletteIndex(colour));
    }
    // The top byte, which carries the palette-index marker, is dropped before conversion.
    return pixelFromColour(colour & 0x00FFFFFF);
}

MapMode DrawContext::setMapMode(MapMode mode) {
    // An invalid mode is ignored; a valid one drops the realised font so that it is realised again
    // under the new mapping.
    if (!isValidMapMode(mode))
        return mapMode_;
    realisedFont_ = nullptr;
    return std::exchange(mapMode_, mode);
}

Point DrawContext::setWindowOrigin(Point logical) {
    return std::exchange(windowOrigin_, logical);
}

Point DrawContext::setViewportOrigin(Point device) {
    return std::exchange(viewportOrigin_, device);
}

// The map mode rounds to framework pixels first, so that at any device
// scale an edge lands on exactly its scale-1 place times the scale.
Point DrawContext::toDevice(Point logical) const {
    // Example in Text mode at scale 2, with window origin (10, 0) and viewport origin (5, 0):
    // logical x 20 gives (20 - 10)·1 = 10, then (10 + 5)·2 = 30 device.
    const Scale scale = scaleOf(mapMode_);
    const int ySign = mapMode_ == MapMode::Text ? 1 : -1;
    const int x =
        scaleRounded((long long)logical.x - windowOrigin_.x, scale.numerator, scale.denominator);
    const int y =
        scaleRounded((long long)logical.y - windowOrigin_.y, scale.numerator, scale.denominator);
    return {clampCoordinate(((long long)x + viewportOrigin_.x) * scale_),
            clampCoordinate(((long long)ySign * y + viewportOrigin_.y) * scale_)};
}

Point DrawContext::toLogical(Point device) const {
    const Scale scale = scaleOf(mapMode_);
    const int ySign = mapMode_ == MapMode::Text ? 1 : -1;
    // The map fraction and the device scale are undone in one rounded division. Example, under the
    // same settings as toDevice: device x 31 gives 31 - 10 = 21, then 21 / 2 = 10.5 rounds to 11,
    // plus 10 gives 21.
    const long long perPixel = scale.numerator * scale_;
    const int x = scaleRounded((long long)device.x - (long long)viewportOrigin_.x * scale_,
                               scale.denominator, perPixel);
    const int y = scaleRounded((long long)device.y - (long long)viewportOrigin_.y * scale_,
                               scale.denominator, perPixel);
    return {
        int(std::clamp<long long>((long long)x + windowOrigin_.x, INT32_MIN, INT32_MAX)),
        int(std::clamp<long long>((long long)ySign * y + windowOrigin_.y, INT32_MIN, INT32_MAX))};
}

Rect DrawContext::toDevice(const Rect& logical) const {
    const Point a = toDevice(Point{logical.left, logical.top});
    const Point b = toDevice(Point{logical.right, logical.bottom});
    // Negating y can swap top and bottom, so the corners are reordered.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int DrawContext::lengthToDevice(int logical) const {
    const Scale scale = scaleOf(mapMode_);
    return std::abs(scaleRounded(logical, scale.numerator, scale.denominator)) * scale_;
}

int DrawContext::lengthToLogical(int device) const {
    const Scale scale = scaleOf(mapMode_);
    return std::abs(scaleRounded(device, scale.denominator, scale.numerator * scale_));
}

int DrawContext::advanceToLogical(int deviceAdvance) const {
    // Example at scale 2: an advance of 7 device pixels rounds up to 4 framework pixels, so it is
    // measured as 8 device pixels.
    return lengthToLogical(divideUp(deviceAdvance, scale_) * scale_);
}

Rect DrawContext::takeDrawnBounds() {
    const Rect device = canvas_.takeDrawnBounds();
    // Example at scale 2: device {3, 3, 7, 5} widens to {1, 1, 4, 3}.
    if (device.isEmpty() || scale_ == 1)
        return device;
    return {divideDown(device.left, scale_), divideDown(device.top, scale_),
            divideUp(device.right, scale_), divideUp(device.bottom, scale_)};
}

bool DrawContext::intersectClip(const Rect& logical) {
    Rect device = toDevice(logical);
    if (userClip_)
        device = device.intersect(*userClip_);
    // An empty result is stored as an empty Rect rather than reset. The clip then stays closed,
    // whereas nullopt would mean no narrowing at all.
    userClip_ = device.isEmpty() ? Rect{} : device;
    rebuildCanvas();
    return !canvas_.isEmpty();
}

void DrawContext::saveClip() {
    // nullopt is saved too, so restoring it brings back an unnarrowed clip.
    savedClips_.push_back(userClip_);
}

void DrawContext::restoreClip() {
    // A restore without a matching save is ignored.
    if (savedClips_.empty())
        return;
    userClip_ = savedClips_.back();
    savedClips_.pop_back();
    rebuildCanvas();
}

void DrawContext::resetClip() {
    userClip_.reset();
    savedClips_.clear();
    rebuildCanvas();
}

Rect DrawContext::clipBox() const {
    const Rect device = canvas_.clipBounds();
    if (device.isEmpty())
        return {};
    // toLogical may flip y, so the corners are reordered after conversion.
    const Point a = toLogical(device.origin());
    const Point b = toLogical(Point{device.right, device.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int DrawContext::deviceCaps(int index) const {
    WindowSystem* system = WindowSystem::current();
    // Without a window system, the context's own device size stands in for the screen.
    const Rect screen =
        system ? system->screenRect() : Rect{0, 0, deviceSize_.width, deviceSize_.height};
    switch (index) {
    case device_cap::HorizontalResolution:
        return screen.width();
    case device_cap::VerticalResolution:
        return screen.height();
    case device_cap::HorizontalSizeMm:
        // Pixels divided by pixels per inch, times 25.4 mm per inch, in integer arithmetic that
        // truncates.
        return screen.width() * 254 / (kPixelsPerInch * 10);
    case device_cap::VerticalSizeMm:
        return screen.height() * 254 / (kPixelsPerInch * 10);
    case device_cap::BitsPerPixel:
        return 32;
    case device_cap::Planes:
        return 1;
    case device_cap::NumberOfColours:
        return -1; // more than a palette holds
    case device_cap::RasterCapabilities:
        return device_cap::CanBitBlt | device_cap::CanBitmapBig | device_cap::CanStretchBlt;
    case device_cap::PixelsPerInchX:
    case device_cap::PixelsPerInchY:
        return kPixelsPerInch;
    case device_cap::PaletteSize:
        return 0; // no palette device
    default:
        return 0;
    }
}

const PenObject* DrawContext::pen() const {
    return static_cast<const PenObject*>(selected_[size_t(DrawObjectKind::Pen)].get());
}

const BrushObject* DrawContext::brush() const {
    return static_cast<const BrushObject*>(selected_[size_t(DrawObjectKind::Brush)].get());
}

BrushPaint DrawContext::brushPaint(const BrushObject* brush) const {
    BrushPaint paint;
    // A null brush, or the null style, returns the paint as default-constructed.
    if (!brush || brush->style == BrushStyle::Null)
        return paint;
    paint.scale = scale_;
    if (brush->style == BrushStyle::Solid) {
        paint.kind = BrushPaint::Kind::Solid;
        paint.pixel = pixelOf(brush->colour);
        return paint;
    }
    const PatternImage* pattern = brush->pattern.get();
    // A pattern whose pixel count does not match width times height is treated like no brush at
    // all.
    if (!pattern || pattern->width <= 0 || pattern->height <= 0 ||
        pattern->pixels.size() != size_t(pattern->width) * size_t(pattern->height))
        return paint;
    paint.kind = BrushPaint::Kind::Pattern;
    paint.pattern = pattern;
    // Patterns draw with the text colour for dark pixels and the background colour for light ones.
    paint.darkPixel = pixelOf(textColour_);
    paint.lightPixel = pixelOf(backgroundColour_);
    return paint;
}

bool DrawContext::sourceIsMonochrome() const {
    const auto* bitmap =
        static_cast<const BitmapObject*>(selected_[size_t(DrawObjectKind::Bitmap)].get());
    // Only a memory context can have a monochrome source, and only when it holds a bitmap.
    return kind_ == ContextKind::Memory && bitmap && bitmap->isMonochrome();
}

DrawTarget wholeSurfaceTarget(Surface& surface) {
    DrawTarget target;
    target.surface = &surface;
    // The clip and update rectangle cover the whole surface; the origin keeps its default.
    target.clip = Region(surface.bounds());
    target.updateRect = surface.bounds();
    return target;
}

} // namespace quill
