// The painting side of the window system: invalid areas, paint targets on
// the top-level back surfaces, and presenting what changed.
#include "platform/WindowSystem.h"

#include <utility>

namespace quill {

namespace {

// More pieces than this are not worth keeping apart: they collapse into
// their bounds.
constexpr size_t MaxInvalidPieces = 8;
// Caps the rectangles of a top-level that are waiting to be presented; pieces from every window
// painted in that top-level gather here, in screen pixels.
constexpr size_t MaxPresentPieces = 16;

// Adds rect to a list of rectangles, joining it with every piece it touches
// or overlaps, so that the pieces stay disjoint and few.
void mergeInto(std::vector<Rect>& pieces, Rect rect, size_t maxPieces) {
    // A pass restarts after each join because the grown rect may now touch pieces it passed
    // earlier, and it stops once a full pass joins nothing: with pieces (0,0)-(10,10) and
    // (20,0)-(30,10), adding (8,0)-(22,10) joins the first piece, and the next pass joins the
    // second, leaving one piece (0,0)-(30,10).
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = pieces.begin(); it != pieces.end(); ++it) {
            if (it->touches(rect)) {
                rect = rect.unite(*it);
                // erase invalidates the iterator, so the inner loop breaks at once and starts
                // again from the beginning.
                pieces.erase(it);
                joined = true;
                break;
            }
        }
    }
    pieces.push_back(rect);
    // Over the cap, all pieces become one bounding rectangle, which may also cover area that no
    // piece covered.
    if (pieces.size() > maxPieces) {
        Rect bounds;
        for (const Rect& piece : pieces)
            bounds = bounds.unite(piece);
        pieces.assign(1, bounds);
    }
}

} // namespace

void WindowSystem::addInvalid(WindowRecord& window, const Rect& clientRect, bool erase) {
    // Only the part inside the client area counts; when nothing is left, the erase request is
    // dropped as well.
    const Rect rect = clientRect.intersect(window.clientRect());
    if (rect.isEmpty())
        return;
    mergeInto(window.invalid, rect, MaxInvalidPieces);
    // An erase request stays pending until beginPaint or a validation that leaves nothing invalid
    // clears it.
    window.erasePending = window.erasePending || erase;
}

bool WindowSystem::invalidateRect(WindowHandle handle, const std::optional<Rect>& rect,
                                  bool erase) {
    WindowRecord* window = record(handle);
    if (!window)
        return false;
    // With no rect, the whole client area is invalidated.
    addInvalid(*window, rect.value_or(window->clientRect()), erase);
    return true;
}

bool WindowSystem::validateRect(WindowHandle handle, const std::optional<Rect>& rect) {
    WindowRecord* window = record(handle);
    if (!window)
        return false;
    if (!rect) {
        window->invalid.clear();
        window->erasePending = false;
        return true;
    }
    // Subtracting can split pieces, so the remainder is merged back in, which keeps the list
    // disjoint and within the cap.
    Region remaining;
    for (const Rect& piece : window->invalid)
        remaining.add(piece);
    remaining.subtract(*rect);
    window->invalid.clear();
    for (const Rect& piece : remaining.rects())
        mergeInto(window->invalid, piece, MaxInvalidPieces);
    // A partial validation keeps the erase request as long as any piece is still invalid.
    if (window->invalid.empty())
        window->erasePending = false;
    return true;
}

bool WindowSystem::updateRect(WindowHandle handle, Rect& rect) const {
    const WindowRecord* window = record(handle);
    // The rect is reset first, so a missing window or an empty list gives an empty rect and false.
    // Otherwise it is the bounds of all pieces.
    rect = {};
    if (!window)
        return false;
    for (const Rect& piece : window->invalid)
        rect = rect.unite(piece);
    return !rect.isEmpty();
}

void WindowSystem::invalidateUnder(const WindowRecord& child) {
    // child.rect is relative to the parent's client area, so it is offset by the parent's origin
    // in the surface.
    invalidateArea(tree_.topLevelOf(child.handle),
                   child.rect.offset(tree_.originInTopLevel(child.parent)));
}

// Whatever is now visible inside a part of a top-level surface (the part a
// child left or uncovered) must be painted again.
void WindowSystem::invalidateArea(WindowHandle topLevel, const Rect& surfaceRect) {
    if (surfaceRect.isEmpty())
        return;
    tree_.forEachInTree(topLevel, [&](WindowRecord& window) {
        if (!window.visible)
            return;
        Region exposed = tree_.visibleRegion(window.handle);
        exposed.intersect(surfaceRect);
        if (exposed.isEmpty())
            return;
        const Point origin = tree_.originInTopLevel(window.handle);
        // Only the bounds of the exposed part are stored, moved back into client coordinates: with
        // origin (10,20), exposed bounds at (15,25) become a rect at (5,5).
        addInvalid(window, exposed.bounds().offset(Point{} - origin), true);
    });
}

void WindowSystem::invalidateTree(WindowHandle root) {
    tree_.forEachInTree(root, [this](WindowRecord& window) {
        if (window.visible)
            addInvalid(window, window.clientRect(), true);
    });
}

DrawTarget WindowSystem::beginPaint(WindowHandle handle) {
    WindowRecord* window = record(handle);
    if (!window)
        return {};
    // Set before the top-level lookup, so it is recorded even when no target is returned.
    window->paintBegun = true;
    WindowRecord* top = record(tree_.topLevelOf(handle));
    if (!top)
        return {};
    const Point origin = tree_.originInTopLevel(handle);
    Region invalidArea;
    Rect update;
    for (const Rect& piece : window->invalid) {
        invalidArea.add(piece.offset(origin));
        update = update.unite(piece);
    }
    DrawTarget target{&top->back, origin, tree_.visibleRegion(handle), update, deviceScale_};
    // The clip is the visible region cut down to the invalid pieces, both in surface coordinates;
    // updateRect keeps their bounds in client coordinates.
    target.clip.intersect(invalidArea);
    // Scaling comes last because the clip and origin are worked out in framework pixels.
    toScreenPixels(target);
    const bool erase = window->erasePending;
    // Cleared before EraseBackground is sent, so invalidations made while erasing or painting are
    // kept for a later paint.
    window->invalid.clear();
    window->erasePending = false;
    if (erase && !target.clip.isEmpty()) {
        // erasing_ points at this target only while the message is handled; the previous value is
        // put back, so nested paints restore each other.
        const DrawTarget* outer = std::exchange(erasing_, &target);
        sendMessage(handle, msg::EraseBackground, reinterpret_cast<uintptr_t>(&target));
        erasing_ = outer;
        // The erase handler may have destroyed the window, and then no target is returned.
        if (!record(handle))
            return {};
    }
    return target;
}

void WindowSystem::endPaint(WindowHandle window, const DrawTarget& target) {
    // The clip is already in screen pixels, as queuePresent expects.
    if (target.surface && !target.clip.isEmpty())
        queuePresent(tree_.topLevelOf(window), target.clip.bounds());
}

DrawTarget WindowSystem::drawTarget(WindowHandle handle) {
    WindowRecord* window = record(handle);
    WindowRecord* top = record(tree_.topLevelOf(handle));
    if (!window || !top)
        return {};
    // Unlike beginPaint, this clips to the whole visible region and neither validates nor erases
    // anything.
    DrawTarget target{&top->back, tree_.originInTopLevel(handle), tree_.visibleRegion(handle),
                      window->clientRect(), deviceScale_};
    toScreenPixels(target);
    return target;
}

// Targets are worked out in framework pixels; the surface counts screen
// pixels.
void WindowSystem::toScreenPixels(DrawTarget& target) const {
    // For example, at scale 2 an origin of (10,5) becomes (20,10).
    target.origin = {target.origin.x * deviceScale_, target.origin.y * deviceScale_};
    target.clip.scale(deviceScale_);
}

void WindowSystem::markDrawn(WindowHandle handle, const Rect& clientRect) {
    if (!record(handle))
        return;
    Region drawn = tree_.visibleRegion(handle);
    // The client rect is moved into surface coordinates and cut to the visible part before being
    // scaled to screen pixels.
    drawn.intersect(clientRect.offset(tree_.originInTopLevel(handle)));
    drawn.scale(deviceScale_);
    if (!drawn.isEmpty())
        queuePresent(tree_.topLevelOf(handle), drawn.bounds());
}

void WindowSystem::queuePresent(WindowHandle topLevel, const Rect& surfaceRect) {
    WindowRecord* top = record(topLevel);
    if (!top)
        return;
    // surfaceRect is in screen pixels and is clipped to the back surface.
    const Rect rect = surfaceRect.intersect(top->back.bounds());
    if (!rect.isEmpty())
        mergeInto(top->toPresent, rect, MaxPresentPieces);
}

void WindowSystem::presentPending() {
    for (WindowHandle handle : tree_.topLevels()) {
        WindowRecord* top = record(handle);
        if (!top || top->toPresent.empty())
            continue;
        // A hidden window is painted in full when it is shown again.
        if (tree_.isShown(handle))
            backend_->present(handle, top->back, top->toPresent);
        top->toPresent.clear();
    }
}

bool WindowSystem::updateWindow(WindowHandle window) {
    if (!record(window))
        return false;
    paintNow(window);
    // This presents pending areas of every top-level, not only this window's.
    presentPending();
    return true;
}

void WindowSystem::paintNow(WindowHandle root) {
    std::vector<WindowHandle> order;
    // Handles are gathered first and looked up again before each dispatch, since Paint handlers
    // may create or destroy windows; parents paint before their children.
    tree_.forEachInTree(root, [&order](WindowRecord& r) { order.push_back(r.handle); });
    for (WindowHandle handle : order) {
        WindowRecord* window = record(handle);
        if (!window || window->invalid.empty() || !tree_.isShown(handle))
            continue;
        dispatchMessage(makeMessage(handle, msg::Paint, 0, 0));
    }
}

} // namespace quill
