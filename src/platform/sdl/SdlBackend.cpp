/*
 * Implements the window backend on SDL. It starts SDL's events and video, keeps a Native record
 * for each framework window keyed by handle value, and keeps a map from SDL window id back to the
 * handle. PixelScale converts between framework pixels and screen pixels. Window calls look up the
 * record and act on its SDL window, and present copies rectangles of a 32-bit back surface to the
 * window surface. pollEvent drains SDL's queue, turning each event into a BackendEvent and
 * skipping those it cannot place. makeSdlBackend picks a real video driver and the device scale
 * before building the backend.
 */
#include "platform/sdl/SdlBackend.h"

#include "platform/CursorImages.h"
#include "platform/DeviceScale.h"
#include "platform/Surface.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/XFontResolution.h"

#include <SDL.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace quill {

namespace {

// SDL objects released by their own functions.
struct WindowDeleter {
    // Used by the unique_ptr aliases below, so erasing a Native from windows_ destroys its SDL
    // window.
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct CursorDeleter {
    void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using CursorPtr = std::unique_ptr<SDL_Cursor, CursorDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Converts an exclusive framework rectangle to SDL's position-and-size form: (2, 3)-(10, 7)
// becomes x 2, y 3, w 8, h 4.
SDL_Rect toSdl(const Rect& rect) {
    return {rect.left, rect.top, rect.width(), rect.height()};
}

// The inverse: x 2, y 3, w 8, h 4 gives (2, 3)-(10, 7), with right and bottom outside.
Rect fromSdl(const SDL_Rect& rect) {
    return {rect.x, rect.y, rect.x + rect.w, rect.y + rect.h};
}

// Framework pixels and screen pixels: SDL counts screen pixels. Positions
// round down, so a screen pixel lies in the framework pixel that covers it;
// sizes round up, so a window's surface covers all of it.
class PixelScale {
public:
    // The factor divides in every conversion back to framework pixels, so it must not be zero.
    explicit PixelScale(int factor) : factor_(factor) {}

    [[nodiscard]] int factor() const { return factor_; }
    [[nodiscard]] int toScreen(int framework) const { return framework * factor_; }
    [[nodiscard]] Rect toScreen(const Rect& r) const {
        return {toScreen(r.left), toScreen(r.top), toScreen(r.right), toScreen(r.bottom)};
    }
    [[nodiscard]] int position(int screen) const {
        // Floor division, negatives included. At factor 2, screen 5 gives 2 and screen -1 gives
        // -((1 + 1) / 2) = -1, not the 0 that plain division would give.
        return screen >= 0 ? screen / factor_ : -((-screen + factor_ - 1) / factor_);
    }
    [[nodiscard]] Point position(int x, int y) const { return {position(x), position(y)}; }
    // Rounds up: at factor 2, a 5-pixel screen length is 3 framework pixels.
    [[nodiscard]] int length(int screen) const { return (screen + factor_ - 1) / factor_; }
    // A screen area in framework pixels: only whole framework pixels.
    [[nodiscard]] Rect area(const Rect& r) const {
        // Left and top round up while right and bottom round down, so a partial framework pixel at
        // either edge is dropped. At factor 2, screen (1, 0)-(1025, 768) becomes (1, 0)-(512,
        // 384).
        return {position(r.left + factor_ - 1), position(r.top + factor_ - 1), position(r.right),
                position(r.bottom)};
    }

private:
    int factor_;
};

// Probes a driver by starting video and shutting it down again at once; only the result of
// SDL_VideoInit decides.
bool videoDriverWorks(const char* name) {
    if (SDL_VideoInit(name) != 0)
        return false;
    SDL_VideoQuit();
    return true;
}

// Owns every SDL window it creates through windows_. bySdlId_ mirrors windows_ so that events,
// which carry SDL ids, reach the right handle.
class SdlBackend final : public Backend {
public:
    SdlBackend(const char* driver, int deviceScale);
    ~SdlBackend() override;

    // False when event or video start-up failed in the constructor; makeSdlBackend discards such a
    // backend.
    [[nodiscard]] bool ready() const { return ready_; }

    bool createWindow(WindowHandle window, const NativeWindowDescription& description) override;
    void destroyWindow(WindowHandle window) override;
    void setVisible(WindowHandle window, bool visible, bool activate) override;
    void setShowState(WindowHandle window, ShowState state) override;
    void setBounds(WindowHandle window, const Rect& screenRect) override;
    void setSizeLimits(WindowHandle window, Size minimum, Size maximum) override;
    void setTitle(WindowHandle window, std::string_view title) override;
    void raise(WindowHandle window, bool focus) override;
    void present(WindowHandle window, const Surface& back, std::span<const Rect> rects) override;
    void setCursor(CursorShape shape) override;
    void setMouseCapture(bool on) override;
    int deviceScale() override { return scale_.factor(); }
    Rect screenBounds() override;
    Rect workArea() override;
    uint64_t nowMs() override { return SDL_GetTicks64(); }
    bool pollEvent(BackendEvent& event) override;
    bool waitEvent(int timeoutMs) override;
    void wake() override;

private:
    // state and visible record only what this backend last asked for; translated SDL events never
    // update them. The description is kept so raise can check kind and owner.
    struct Native {
        WindowPtr window;
        NativeWindowDescription description;
        ShowState state = ShowState::Normal;
        bool visible = false;
    };

    Native* find(WindowHandle window);
    WindowHandle handleOf(Uint32 windowId) const;
    bool translate(const SDL_Event& sdl, BackendEvent& event);
    bool translateWindowEvent(const SDL_WindowEvent& sdl, BackendEvent& event);
    SDL_Cursor* cursorFor(CursorShape shape);

    PixelScale scale_;
    bool ready_ = false;
    // Set by the constructor to the user event type that wake pushes.
    Uint32 wakeEventType_ = 0;
    // Keyed by WindowHandle::value.
    std::map<uint32_t, Native> windows_;
    // Filled in createWindow and erased in destroyWindow; an unknown id maps to an empty handle.
    std::map<Uint32, WindowHandle> bySdlId_;
    // A null cursor is cached too, so a shape that failed once is not tried again.
    std::map<CursorShape, CursorPtr> cursors_;
};

SdlBackend::SdlBackend(const char* driver, int deviceScale) : scale_(deviceScale) {
    // Closing the last window is the program's decision, not SDL's; a click
    // that activates a window is also delivered to it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Keeps X11 from bypassing the compositor for these windows.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Events start before video. If video fails, events are shut down again and ready_ stays
    // false.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return;
    if (SDL_VideoInit(driver) != 0) {
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        return;
    }
    // Registers one user event type for wake, which pushes it with no payload.
    wakeEventType_ = SDL_RegisterEvents(1);
    // With these enabled, translate receives file and text drops together with their begin and
    // complete markers.
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
    SDL_EventState(SDL_DROPBEGIN, SDL_ENABLE);
    SDL_EventState(SDL_DROPCOMPLETE, SDL_ENABLE);
    // Text input is on for every window, so typing also produces SDL_TEXTINPUT events.
    SDL_StartTextInput();
    ready_ = true;
}

// Cursors and windows are freed first because their deleters call into SDL; the subsystems are
// closed only if the constructor brought them up.
SdlBackend::~SdlBackend() {
    cursors_.clear();
    windows_.clear();
    if (ready_) {
        SDL_VideoQuit();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

SdlBackend::Native* SdlBackend::find(WindowHandle window) {
    const auto it = windows_.find(window.value);
    return it == windows_.end() ? nullptr : &it->second;
}

WindowHandle SdlBackend::handleOf(Uint32 windowId) const {
    const auto it = bySdlId_.find(windowId);
    return it == bySdlId_.end() ? WindowHandle{} : it->second;
}

// Windows start hidden until setVisible shows them. Pop-ups are borderless menu windows kept off
// the taskbar, dialogs are never resizable, and other kinds are resizable on request.
bool SdlBackend::createWindow(WindowHandle window, const NativeWindowDescription& description) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    switch (description.kind) {
    case WindowKind::Popup:
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
        break;
    case WindowKind::Dialog:
        break;
    default:
        if (description.resizable)
            flags |= SDL_WINDOW_RESIZABLE;
        break;
    }
    const Rect r = scale_.toScreen(description.screenRect);
    // An empty framework rectangle still makes a 1 x 1 window.
    SDL_Window* created = SDL_CreateWindow(description.title.c_str(), r.left, r.top,
                                           std::max(1, r.width()), std::max(1, r.height()), flags);
    if (!created)
        return false;
    Native native{WindowPtr(created), description, ShowState::Normal, false};
    // Only a dialog whose owner is already in windows_ is made modal to it.
    if (Native* owner = find(description.owner); owner && description.kind == WindowKind::Dialog)
        SDL_SetWindowModalFor(created, owner->window.get()); // may fail; input is blocked by us
    // Both maps are written so that events can be routed back to the handle by SDL id.
    bySdlId_[SDL_GetWindowID(created)] = window;
    windows_[window.value] = std::move(native);
    return true;
}

void SdlBackend::destroyWindow(WindowHandle window) {
    Native* native = find(window);
    if (!native)
        return;
    // The id is read before the erase, because erasing the record destroys the SDL window.
    bySdlId_.erase(SDL_GetWindowID(native->window.get()));
    windows_.erase(window.value);
}

void SdlBackend::setVisible(WindowHandle window, bool visible, bool activate) {
    Native* native = find(window);
    if (!native)
        return;
    // Recorded before the SDL call; raise reads it to skip hidden windows and to find open
    // pop-ups.
    native->visible = visible;
    if (!visible) {
        SDL_HideWindow(native->window.get());
        return;
    }
    SDL_ShowWindow(native->window.get());
    if (activate)
        SDL_RaiseWindow(native->window.get());
}

void SdlBackend::setShowState(WindowHandle window, ShowState state) {
    Native* native = find(window);
    // Asking for the current state again sends nothing to SDL.
    if (!native || native->state == state)
        return;
    native->state = state;
    switch (state) {
    case ShowState::Minimised:
        SDL_MinimizeWindow(native->window.get());
        break;
    case ShowState::Maximised:
        SDL_MaximizeWindow(native->window.get());
        break;
    case ShowState::Normal:
        SDL_RestoreWindow(native->window.get());
        break;
    }
}

void SdlBackend::setBounds(WindowHandle window, const Rect& screenRect) {
    Native* native = find(window);
    // A maximised window is placed by the window manager.
    if (!native || native->state == ShowState::Maximised)
        return;
    // At factor 2, (10, 10)-(110, 60) places the window at 20, 20 with size 200 x 100.
    const Rect r = scale_.toScreen(screenRect);
    SDL_SetWindowPosition(native->window.get(), r.left, r.top);
    SDL_SetWindowSize(native->window.get(), std::max(1, r.width()), std::max(1, r.height()));
}

void SdlBackend::setSizeLimits(WindowHandle window, Size minimum, Size maximum) {
    Native* native = find(window);
    if (!native)
        return;
    // The minimum is at least one framework pixel each way. A maximum is set only when both sides
    // are positive, so 0 sets none and leaves any earlier maximum in place.
    SDL_SetWindowMinimumSize(native->window.get(), scale_.toScreen(std::max(1, minimum.width)),
                             scale_.toScreen(std::max(1, minimum.height)));
    if (maximum.width > 0 && maximum.height > 0)
        SDL_SetWindowMaximumSize(native->window.get(), scale_.toScreen(maximum.width),
                                 scale_.toScreen(maximum.height));
}

void SdlBackend::setTitle(WindowHandle window, std::string_view title) {
    // The copy gives SDL a null-terminated title.
    if (Native* native = find(window))
        SDL_SetWindowTitle(native->window.get(), std::string(title).c_str());
}

void SdlBackend::raise(WindowHandle window, bool focus) {
    Native* native = find(window);
    if (!native || !native->visible)
        return;
    // Raising a window would cover its open pop-ups: then it only takes
    // the keyboard back.
    bool hasOpenPopup = false;
    // Scans every window for a visible pop-up owned by this one.
    for (const auto& [handle, other] : windows_)
        if (other.visible && other.description.kind == WindowKind::Popup &&
            other.description.owner == window)
            hasOpenPopup = true;
    if (hasOpenPopup) {
        if (focus)
            SDL_SetWindowInputFocus(native->window.get());
        return;
    }
    // Without focus, only pop-ups are raised; other windows stay where they are.
    if (focus || native->description.kind == WindowKind::Popup)
        SDL_RaiseWindow(native->window.get());
}

// Rectangles are used as window-surface pixels without scaling. Each is clipped, copied from the
// same place in the back surface, and then only those areas are updated on screen.
void SdlBackend::present(WindowHandle window, const Surface& back, std::span<const Rect> rects) {
    Native* native = find(window);
    if (!native || back.width() == 0 || back.height() == 0)
        return;
    // Fetched again on each call rather than kept.
    SDL_Surface* screen = SDL_GetWindowSurface(native->window.get());
    if (!screen)
        return;
    // SDL only reads the pixels; its interface takes them unqualified.
    SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(back.data()), back.width(), back.height(), 32, back.strideBytes(),
        SDL_PIXELFORMAT_RGB888));
    if (!source)
        return;
    // With blending off, the blit copies pixels as they are.
    SDL_SetSurfaceBlendMode(source.get(), SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> shown;
    const Rect screenBounds{0, 0, screen->w, screen->h};
    for (const Rect& rect : rects) {
        const Rect clipped = rect.intersect(screenBounds);
        // Rectangles wholly off the window surface are skipped; if none remain, nothing is
        // updated.
        if (clipped.isEmpty())
            continue;
        SDL_Rect from = toSdl(clipped);
        // Source and destination positions match: the back surface maps one to one onto the
        // window.
        SDL_Rect to = from;
        SDL_BlitSurface(source.get(), &from, screen, &to);
        // A fresh copy of clipped is pushed because SDL_BlitSurface writes the final blit
        // rectangle back into to.
        shown.push_back(toSdl(clipped));
    }
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(native->window.get(), shown.data(),
                                     static_cast<int>(shown.size()));
}

// Cached per shape after the first call. Three shapes use SDL system cursors; every other shape is
// drawn, magnified by the device scale, and made into a colour cursor at its hot spot.
SDL_Cursor* SdlBackend::cursorFor(CursorShape shape) {
    if (const auto it = cursors_.find(shape); it != cursors_.end())
        return it->second.get();
    SDL_Cursor* cursor = nullptr;
    switch (shape) {
    case CursorShape::Arrow:
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        break;
    case CursorShape::SizeNorthEastSouthWest:
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENESW);
        break;
    case CursorShape::SizeNorthWestSouthEast:
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENWSE);
        break;
    default: {
        CursorImage image = magnifiedCursorImage(drawnCursorImage(shape), scale_.factor());
        // The surface wraps image's pixels at 4 bytes each and is freed at the end of this case,
        // before image goes.
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_ARGB8888));
        if (surface)
            cursor = SDL_CreateColorCursor(surface.get(), image.hotSpot.x, image.hotSpot.y);
        break;
    }
    }
    cursors_[shape] = CursorPtr(cursor);
    return cursor;
}

void SdlBackend::setCursor(CursorShape shape) {
    // Cursors fail on some drivers: then the pointer keeps its shape.
    if (SDL_Cursor* cursor = cursorFor(shape))
        SDL_SetCursor(cursor);
}

void SdlBackend::setMouseCapture(bool on) {
    // While on, mouse events keep arriving when the pointer leaves the window.
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

Rect SdlBackend::screenBounds() {
    SDL_Rect bounds;
    // Display 0 only. If SDL cannot report it, a 1024 x 768 screen is assumed, which is (0,
    // 0)-(512, 384) at factor 2.
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return scale_.area({0, 0, 1024, 768});
    return scale_.area(fromSdl(bounds));
}

Rect SdlBackend::workArea() {
    SDL_Rect bounds;
    // On failure the whole screen bounds are used instead.
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0)
        return screenBounds();
    return scale_.area(fromSdl(bounds));
}

bool SdlBackend::pollEvent(BackendEvent& event) {
    SDL_Event sdl;
    // Takes events until one translates; each event that does not translate is discarded, not kept
    // for later.
    while (SDL_PollEvent(&sdl))
        if (translate(sdl, event))
            return true;
    return false;
}

bool SdlBackend::waitEvent(int timeoutMs) {
    // The null event pointer waits without removing the event, so pollEvent reads it afterwards. A
    // negative timeout waits with no limit, and the result is true either way.
    if (timeoutMs < 0)
        SDL_WaitEvent(nullptr);
    else
        SDL_WaitEventTimeout(nullptr, timeoutMs);
    return true;
}

void SdlBackend::wake() {
    SDL_Event event{};
    event.type = wakeEventType_;
    // Ends a waitEvent. translate has no case for this type, so pollEvent then drops it.
    SDL_PushEvent(&event);
}

bool SdlBackend::translate(const SDL_Event& sdl, BackendEvent& event) {
    using Type = BackendEvent::Type;
    // Each call starts from an empty event; false means the SDL event has no framework counterpart
    // or no known window.
    event = BackendEvent{};
    event.time = sdl.common.timestamp;
    switch (sdl.type) {
    case SDL_MOUSEMOTION:
        event.type = Type::MouseMove;
        event.window = handleOf(sdl.motion.windowID);
        // Positions are floored to framework pixels.
        event.position = scale_.position(sdl.motion.x, sdl.motion.y);
        return bool(event.window);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Buttons other than left, right and middle are dropped.
        if (sdl.button.button == SDL_BUTTON_LEFT)
            event.button = MouseButton::Left;
        else if (sdl.button.button == SDL_BUTTON_RIGHT)
            event.button = MouseButton::Right;
        else if (sdl.button.button == SDL_BUTTON_MIDDLE)
            event.button = MouseButton::Middle;
        else
            return false;
        event.type = Type::MouseButton;
        event.down = sdl.type == SDL_MOUSEBUTTONDOWN;
        event.window = handleOf(sdl.button.windowID);
        event.position = scale_.position(sdl.button.x, sdl.button.y);
        return bool(event.window);
    case SDL_MOUSEWHEEL: {
        // Flipped wheels are turned back so the sign of wheelY always means the same direction; a
        // wheel event with no movement is dropped.
        const int sign = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        event.type = Type::Wheel;
        event.window = handleOf(sdl.wheel.windowID);
        event.position = scale_.position(sdl.wheel.mouseX, sdl.wheel.mouseY);
        event.wheelY = sign * sdl.wheel.y;
        event.wheelX = sign * sdl.wheel.x;
        return bool(event.window) && (event.wheelX != 0 || event.wheelY != 0);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.type = Type::Key;
        event.window = handleOf(sdl.key.windowID);
        event.down = sdl.type == SDL_KEYDOWN;
        event.repeat = sdl.key.repeat != 0;
        event.virtualKey = virtualKeyFromSdlKeycode(sdl.key.keysym.sym);
        // Only the low byte of SDL's scan code is kept. Keys with no virtual-key mapping are
        // dropped, but an unknown window is not, unlike mouse events.
        event.scanCode = static_cast<int>(sdl.key.keysym.scancode) & 0xFF;
        return event.virtualKey != 0;
    case SDL_TEXTINPUT:
        event.type = Type::Text;
        event.window = handleOf(sdl.text.windowID);
        event.text = sdl.text.text;
        return !event.text.empty();
    case SDL_TEXTEDITING:
        event.type = Type::Editing;
        event.window = handleOf(sdl.edit.windowID);
        event.text = sdl.edit.text;
        // The position within the text being composed.
        event.cursor = sdl.edit.start;
        return true;
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
        event.type = sdl.type == SDL_DROPBEGIN ? Type::DropBegin : Type::DropComplete;
        event.window = handleOf(sdl.drop.windowID);
        return true;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        event.type = sdl.type == SDL_DROPFILE ? Type::DropFile : Type::DropText;
        event.window = handleOf(sdl.drop.windowID);
        // The dropped string belongs to the event, so it is copied into text and then freed; a
        // null string leaves text empty.
        if (sdl.drop.file) {
            event.text = sdl.drop.file;
            SDL_free(sdl.drop.file);
        }
        return true;
    case SDL_WINDOWEVENT:
        return translateWindowEvent(sdl.window, event);
    case SDL_KEYMAPCHANGED:
        // Keymap changes and quit carry no window.
        event.type = Type::KeymapChanged;
        return true;
    case SDL_QUIT:
        event.type = Type::Quit;
        return true;
    default:
        return false;
    }
}

bool SdlBackend::translateWindowEvent(const SDL_WindowEvent& sdl, BackendEvent& event) {
    using Type = BackendEvent::Type;
    // Window events for ids not in bySdlId_ are dropped.
    event.window = handleOf(sdl.windowID);
    if (!event.window)
        return false;
    switch (sdl.event) {
    case SDL_WINDOWEVENT_CLOSE:
        event.type = Type::Close;
        return true;
    case SDL_WINDOWEVENT_MOVED:
        event.type = Type::Moved;
        event.position = scale_.position(sdl.data1, sdl.data2);
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        event.type = Type::Resized;
        // Sizes round up, so a 5-pixel screen width at factor 2 reports 3; moves are floored
        // instead.
        event.size = {scale_.length(sdl.data1), scale_.length(sdl.data2)};
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
        event.type = Type::Exposed;
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        event.type = Type::FocusGained;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        event.type = Type::FocusLost;
        return true;
    case SDL_WINDOWEVENT_MINIMIZED:
        event.type = Type::Minimised;
        return true;
    case SDL_WINDOWEVENT_MAXIMIZED:
        event.type = Type::Maximised;
        return true;
    case SDL_WINDOWEVENT_RESTORED:
        event.type = Type::Restored;
        return true;
    default:
        return false;
    }
}

} // namespace

const char* findRealVideoDriver() {
    // Without a display and without a driver named, SDL would pick its
    // offscreen driver: name the real ones instead.
    if (const char* named = std::getenv("SDL_VIDEODRIVER"); named && *named) {
        const std::string driver(named);
        // These three named drivers are refused outright and any other named driver must pass the
        // probe; a named driver never falls back to the candidates below.
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev")
            return nullptr;
        return videoDriverWorks(named) ? named : nullptr;
    }
    // With no driver named, x11 is tried before wayland and the first that starts wins.
    for (const char* candidate : {"x11", "wayland"})
        if (videoDriverWorks(candidate))
            return candidate;
    return nullptr;
}

std::unique_ptr<Backend> makeSdlBackend() {
    const char* driver = findRealVideoDriver();
    if (!driver)
        return nullptr;
    // The device scale comes from the environment, with the X font resolution as its argument; a
    // backend whose start-up failed gives null.
    auto backend =
        std::make_unique<SdlBackend>(driver, deviceScaleFromEnvironment(readXFontResolution()));
    if (!backend->ready())
        return nullptr;
    return backend;
}

} // namespace quill
