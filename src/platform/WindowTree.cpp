/*
 * Owns every window record in a map keyed by handle value, with each record's children held as a
 * handle list and the top-levels in their own back-to-front list. Every walk goes through find, so
 * a handle with no record ends the walk. Later entries in a children list lie in front of earlier
 * ones: visibleRegion subtracts the siblings after a window, and hitTest searches from the last
 * child. The geometry helpers build on each other: originInTopLevel sums rect origins up to the
 * top-level, and visibleRegion, screenOrigin and the painting code use it to reach surface or
 * screen coordinates.
 */
#include "platform/WindowTree.h"

#include <algorithm>

namespace quill {

namespace {

void eraseHandle(std::vector<WindowHandle>& list, WindowHandle handle) {
    // Removes every occurrence of the handle.
    list.erase(std::remove(list.begin(), list.end(), handle), list.end());
}

} // namespace

WindowRecord* WindowTree::find(WindowHandle handle) {
    const auto it = records_.find(handle.value);
    return it == records_.end() ? nullptr : it->second.get();
}

const WindowRecord* WindowTree::find(WindowHandle handle) const {
    const auto it = records_.find(handle.value);
    return it == records_.end() ? nullptr : it->second.get();
}

WindowRecord& WindowTree::add(std::unique_ptr<WindowRecord> record) {
    // The reference is taken before the move; moving the unique_ptr leaves the record at the same
    // address.
    WindowRecord& added = *record;
    if (added.isTopLevel()) {
        topLevels_.push_back(added.handle);
    } else if (WindowRecord* parent = find(added.parent)) {
        parent->children.push_back(added.handle);
    }
    records_[added.handle.value] = std::move(record);
    return added;
}

void WindowTree::remove(WindowHandle handle) {
    WindowRecord* record = find(handle);
    if (!record)
        return;
    // The record is removed from both lists whatever its kind, then destroyed.
    if (WindowRecord* parent = find(record->parent))
        eraseHandle(parent->children, handle);
    eraseHandle(topLevels_, handle);
    records_.erase(handle.value);
}

void WindowTree::raiseTopLevel(WindowHandle handle) {
    // Windows that are not in the top-level list are left as they are.
    if (std::find(topLevels_.begin(), topLevels_.end(), handle) == topLevels_.end())
        return;
    eraseHandle(topLevels_, handle);
    topLevels_.push_back(handle);
    // Owned windows (pop-ups, dialogs) stay above their owner.
    for (const WindowHandle other : std::vector<WindowHandle>(topLevels_)) {
        const WindowRecord* owned = find(other);
        if (owned && owned->owner == handle) {
            eraseHandle(topLevels_, other);
            topLevels_.push_back(other);
        }
    }
}

void WindowTree::raiseChild(WindowRecord& child) {
    WindowRecord* parent = find(child.parent);
    if (!parent)
        return;
    // The end of the list is the front, as visibleRegion and hitTest read it.
    eraseHandle(parent->children, child.handle);
    parent->children.push_back(child.handle);
}

WindowHandle WindowTree::topLevelOf(WindowHandle handle) const {
    const WindowRecord* record = find(handle);
    // Follows parent links; the result is an empty handle if the chain breaks before a top-level.
    while (record && !record->isTopLevel())
        record = find(record->parent);
    return record ? record->handle : WindowHandle{};
}

bool WindowTree::isSelfOrDescendant(WindowHandle handle, WindowHandle ancestor) const {
    // The walk starts at the window itself, so a window counts as its own descendant.
    for (const WindowRecord* record = find(handle); record; record = find(record->parent))
        if (record->handle == ancestor)
            return true;
    return false;
}

bool WindowTree::isShown(WindowHandle handle) const {
    const WindowRecord* record = find(handle);
    if (!record)
        return false;
    for (; record; record = find(record->parent)) {
        if (!record->visible)
            return false;
        if (record->isTopLevel())
            return record->showState != ShowState::Minimised;
    }
    return false;
}

bool WindowTree::isEnabledChain(WindowHandle handle) const {
    const WindowRecord* record = find(handle);
    if (!record)
        return false;
    for (; record; record = find(record->parent))
        if (!record->enabled)
            return false;
    return true;
}

Point WindowTree::originInTopLevel(WindowHandle handle) const {
    Point origin;
    // The top-level's own rect is in screen coordinates, so it is left out: a child at (5,5)
    // inside a child at (10,20) gives (15,25).
    for (const WindowRecord* record = find(handle); record && !record->isTopLevel();
         record = find(record->parent))
        origin = origin + record->rect.origin();
    return origin;
}

Point WindowTree::screenOrigin(WindowHandle handle) const {
    const WindowRecord* top = find(topLevelOf(handle));
    return top ? top->rect.origin() + originInTopLevel(handle) : Point{};
}

Region WindowTree::visibleRegion(WindowHandle handle) const {
    const WindowRecord* record = find(handle);
    if (!record || !isShown(handle))
        return {};
    const Point origin = originInTopLevel(handle);
    // Children's rects are relative to this client area, so they take the same origin.
    Region region(record->clientRect().offset(origin));
    for (WindowHandle child : record->children) {
        const WindowRecord* c = find(child);
        if (c && c->visible)
            region.subtract(c->rect.offset(origin));
    }
    // Walk up: every ancestor clips, and siblings above clip at every level.
    for (const WindowRecord* level = record; level && !level->isTopLevel();
         level = find(level->parent)) {
        const WindowRecord* parent = find(level->parent);
        if (!parent)
            break;
        const Point parentOrigin = originInTopLevel(parent->handle);
        // Each ancestor's client area clips the region in turn.
        region.intersect(parent->clientRect().offset(parentOrigin));
        auto self = std::find(parent->children.begin(), parent->children.end(), level->handle);
        // Siblings after this window in the list lie in front of it; if the window is not found,
        // the loop starts at the end and no sibling is subtracted.
        for (auto above = self == parent->children.end() ? self : self + 1;
             above != parent->children.end(); ++above) {
            const WindowRecord* sibling = find(*above);
            if (sibling && sibling->visible)
                region.subtract(sibling->rect.offset(parentOrigin));
        }
    }
    return region;
}

WindowHandle WindowTree::hitTest(WindowHandle topLevel, Point point) const {
    const WindowRecord* record = find(topLevel);
    if (!record || !record->clientRect().contains(point))
        return {};
    // Descend: the frontmost shown, enabled child under the point; disabled
    // children let the click through to their parent.
    for (bool descended = true; descended;) {
        descended = false;
        // Reverse order makes the frontmost child win; a hidden or disabled child is skipped, so a
        // sibling behind it or the parent gets the point.
        for (auto it = record->children.rbegin(); it != record->children.rend(); ++it) {
            const WindowRecord* child = find(*it);
            if (child && child->visible && child->enabled && child->rect.contains(point)) {
                // The point moves into the child's coordinates before searching its children.
                point = point - child->rect.origin();
                record = child;
                descended = true;
                break;
            }
        }
    }
    return record->handle;
}

void WindowTree::forEachInTree(WindowHandle root, const std::function<void(WindowRecord&)>& visit) {
    WindowRecord* record = find(root);
    if (!record)
        return;
    visit(*record);
    // The handles are copied, so visit may change the children list without breaking this loop.
    const std::vector<WindowHandle> children = record->children;
    for (WindowHandle child : children)
        forEachInTree(child, visit);
}

std::vector<WindowHandle> WindowTree::postOrder(WindowHandle root) const {
    std::vector<WindowHandle> order;
    const WindowRecord* record = find(root);
    if (!record)
        return order;
    for (WindowHandle child : record->children) {
        // Each child's subtree comes in list order, and the root is added after all of them.
        const auto below = postOrder(child);
        order.insert(order.end(), below.begin(), below.end());
    }
    order.push_back(root);
    return order;
}

} // namespace quill
