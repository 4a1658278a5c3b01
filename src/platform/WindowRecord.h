#pragma once

#include "platform/Surface.h"
#include "platform/WindowTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quill {

// Everything the window system keeps about one window. Internal to the
// platform layer: the framework reaches it through WindowSystem.
struct WindowRecord {
    WindowHandle handle;
    const WindowClass* windowClass = nullptr;
    WindowKind kind = WindowKind::Child;
    int id = 0;
    std::string title;
    void* slot = nullptr;
    std::map<std::string, intptr_t, std::less<>> properties;

    // Child kinds have a parent; top-level kinds may have an owner.
    WindowHandle parent;
    WindowHandle owner;
    // Back to front: the last child is drawn last and hit first.
    std::vector<WindowHandle> children;

    // Relative to the parent's client area (children) or the screen.
    Rect rect;
    bool visible = false;
    bool enabled = true;
    bool fixedSize = false;
    ShowState showState = ShowState::Normal;
    Rect normalRect;

    // Invalid area in client coordinates, merged; erase before painting.
    std::vector<Rect> invalid;
    bool erasePending = false;
    // Set by beginPaint while a paint message is dispatched.
    bool paintBegun = false;
    bool destroying = false;
    bool dropTarget = false;

    // Top-levels: the surface every window of the tree paints into, and what
    // waits to be shown on screen.
    Surface back;
    std::vector<Rect> toPresent;
    // The focus to give back when the window is activated again.
    WindowHandle lastFocus;

    [[nodiscard]] bool isTopLevel() const { return !isChildKind(kind); }
    [[nodiscard]] Rect clientRect() const { return {0, 0, rect.width(), rect.height()}; }
};

} // namespace quill
