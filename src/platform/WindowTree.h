#pragma once

#include "platform/Region.h"
#include "platform/WindowRecord.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quill {

// The windows and their geometry: records by handle, the top-level stacking
// order, coordinates between windows, the screen and top-level surfaces, what
// of a window is visible and which window lies under a point. It sends no
// messages; WindowSystem does.
class WindowTree {
public:
    WindowRecord* find(WindowHandle handle);
    const WindowRecord* find(WindowHandle handle) const;
    WindowRecord& add(std::unique_ptr<WindowRecord> record);
    void remove(WindowHandle handle);

    // Back to front.
    [[nodiscard]] const std::vector<WindowHandle>& topLevels() const { return topLevels_; }
    void raiseTopLevel(WindowHandle handle);
    // Moves a child to the front of its siblings.
    void raiseChild(WindowRecord& child);

    [[nodiscard]] WindowHandle topLevelOf(WindowHandle handle) const;
    [[nodiscard]] bool isSelfOrDescendant(WindowHandle handle, WindowHandle ancestor) const;
    // Shown: visible itself, every ancestor visible, top-level not minimised.
    [[nodiscard]] bool isShown(WindowHandle handle) const;
    // Enabled itself and every ancestor enabled.
    [[nodiscard]] bool isEnabledChain(WindowHandle handle) const;

    // The client origin in the top-level's surface, and on the screen.
    [[nodiscard]] Point originInTopLevel(WindowHandle handle) const;
    [[nodiscard]] Point screenOrigin(WindowHandle handle) const;

    // The part of the window's client area nobody covers (children, siblings
    // above, parents' edges), in top-level surface coordinates.
    [[nodiscard]] Region visibleRegion(WindowHandle handle) const;

    // The deepest shown, enabled window under a point of the top-level's
    // client area (the top-level itself if no child is hit; none outside).
    [[nodiscard]] WindowHandle hitTest(WindowHandle topLevel, Point point) const;

    // The window and its descendants, parents before children.
    void forEachInTree(WindowHandle root, const std::function<void(WindowRecord&)>& visit);
    // The descendants first, the window last.
    [[nodiscard]] std::vector<WindowHandle> postOrder(WindowHandle root) const;

private:
    std::unordered_map<uint32_t, std::unique_ptr<WindowRecord>> records_;
    std::vector<WindowHandle> topLevels_;
};

} // namespace quill
