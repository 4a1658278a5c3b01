/*
 * Implements the one window procedure that every demo window shares. Each handled message is
 * logged as a line starting with the window's name, and input changes the DemoWindow state that
 * paint then draws. The DemoWindow pointer arrives as the creation parameter and is stored in the
 * window's slot on Create. Until then, messages go to the default procedure. A right click opens
 * the shared popup, whose mouse watch closes it on any button press outside it. Escape destroys
 * the top-level window, and a window marked closesProgram posts the quit message when it is
 * destroyed.
 */
#include "DemoWindow.h"

#include "platform/VirtualKeys.h"
#include "platform/gdi/KPaintDC.h"

namespace quill::demo {

namespace {

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Yellow = 0xFFFF00;
constexpr uint32_t Red = 0xFF0000;

// Does nothing for a window without a log. Each line is flushed at once, so the log is complete up
// to the last message handled.
void write(const DemoWindow& window, const std::string& line) {
    if (!window.log)
        return;
    std::fprintf(window.log, "%s %s\n", window.name.c_str(), line.c_str());
    std::fflush(window.log);
}

// Formats the packed point as "x y", for example "12 40".
std::string pointText(intptr_t lParam) {
    const Point p = unpackPoint(lParam);
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// Also called on a popup that is already closed, since openPopup always closes first. The watch is
// stopped before the window goes, and the emptied handle marks the popup as closed.
void closePopup(WindowSystem& system, DemoPopup& popup) {
    popup.watch.stop();
    system.destroyWindow(popup.handle);
    popup.handle = {};
}

// Only one popup exists at a time: any open one is closed first. The new one is 80 by 60 pixels in
// screen coordinates, 2 pixels right of and below the click. Its creation parameter is the popup's
// own DemoWindow, so demoProcedure logs and paints it like any other window.
void openPopup(WindowSystem& system, DemoPopup& popup, WindowHandle opener, Point screenPos) {
    closePopup(system, popup);
    WindowCreation creation;
    creation.className = DemoClass;
    creation.kind = WindowKind::Popup;
    creation.parent = opener;
    creation.rect = Rect::fromOriginSize(screenPos + Point{2, 2}, {80, 60});
    creation.visible = true;
    creation.createParam = &popup.window;
    popup.handle = system.createWindow(creation);
    // The watcher holds system and popup by reference, so both must outlive the watch.
    popup.watch = system.watchMouse([&system, &popup](const MouseWatchEvent& event) {
        const bool press = event.message == msg::LeftButtonDown ||
                           event.message == msg::RightButtonDown ||
                           event.message == msg::MiddleButtonDown;
        // A press inside the popup leaves it open; a release anywhere does not close it.
        if (press && event.window != popup.handle)
            closePopup(system, popup);
        return false;
    });
}

// Through a paint context, so that the demo is drawn alike at every device
// scale.
void paint(WindowSystem& system, WindowHandle handle, const DemoWindow& window) {
    KPaintDC dc(handle);
    DrawContext* context = dc.Context();
    if (!context)
        return;
    // Every shape is a filled rectangle in the window's client coordinates.
    const auto fill = [context](const Rect& clientRect, uint32_t pixel) {
        context->fillRect(clientRect, colourFromPixel(pixel));
    };
    fill(system.clientRect(handle), window.colour);
    if (!window.showsInput)
        return;
    // An 8 by 8 white square centred on the last click. The initial lastClick of {-100, -100}
    // keeps it out of view before the first click.
    fill(Rect::fromOriginSize(window.lastClick - Point{4, 4}, {8, 8}), White);
    // One small yellow square per character typed, the i-th spanning x from 4+8i to 10+8i, so the
    // fourth (i = 3) spans 28 to 34.
    for (int i = 0; i < window.charactersTyped; ++i)
        fill({4 + i * 8, 4, 10 + i * 8, 10}, Yellow);
    // A 4-pixel red bar at mid-height that rises 10 pixels per wheel notch. For a client height of
    // 200 and 2 notches, its top is 100 - 20 = 80.
    const int barTop = system.clientRect(handle).height() / 2 - window.wheelNotches * 10;
    fill({0, barTop, system.clientRect(handle).width(), barTop + 4}, Red);
}

} // namespace

intptr_t demoProcedure(WindowHandle handle, msg::Id message, uintptr_t wParam, intptr_t lParam) {
    WindowSystem& system = *WindowSystem::current();
    // On Create, lParam carries the creation parameter, a DemoWindow pointer. It is stored before
    // the slot is read, so Create itself reaches the switch.
    if (message == msg::Create)
        system.setSlot(handle, reinterpret_cast<void*>(lParam));
    auto* window = static_cast<DemoWindow*>(system.slot(handle));
    if (!window)
        return system.defaultProcedure(handle, message, wParam, lParam);

    switch (message) {
    case msg::Create:
        write(*window, "create");
        return 0;
    case msg::Move:
        write(*window, "move " + pointText(lParam));
        return 0;
    case msg::Size:
        write(*window, "size " + pointText(lParam));
        return 0;
    case msg::Paint:
        write(*window, "paint");
        paint(system, handle, *window);
        return 0;
    case msg::MouseMove:
        write(*window, "mousemove " + pointText(lParam));
        return 0;
    case msg::LeftButtonDown:
    case msg::RightButtonDown:
        write(*window,
              std::string(message == msg::LeftButtonDown ? "lbuttondown " : "rbuttondown ") +
                  pointText(lParam));
        // Capture lasts while the button is held and is released on the matching button-up below.
        system.setCapture(handle);
        system.setFocus(handle);
        window->lastClick = unpackPoint(lParam);
        // The click point is converted to screen coordinates, because openPopup places the popup
        // there.
        if (message == msg::RightButtonDown && window->popup)
            openPopup(system, *window->popup, handle,
                      system.clientToScreen(handle, unpackPoint(lParam)));
        // Repaints the whole client area so the click marker moves.
        system.invalidateRect(handle, std::nullopt, false);
        return 0;
    case msg::LeftButtonDoubleClick:
        write(*window, "lbuttondblclk " + pointText(lParam));
        return 0;
    case msg::LeftButtonUp:
    case msg::RightButtonUp:
        write(*window, std::string(message == msg::LeftButtonUp ? "lbuttonup " : "rbuttonup ") +
                           pointText(lParam));
        system.releaseCapture();
        return 0;
    case msg::CaptureChanged:
        write(*window, "capturechanged");
        return 0;
    case msg::MouseWheel:
        write(*window, "wheel " + std::to_string(wheelDelta(wParam)));
        // Integer division: a delta smaller than one notch adds nothing, and a negative delta
        // lowers the bar.
        window->wheelNotches += wheelDelta(wParam) / WheelNotch;
        system.invalidateRect(handle, std::nullopt, false);
        return 0;
    case msg::KeyDown:
    case msg::SysKeyDown: {
        std::string line =
            (message == msg::KeyDown ? "keydown " : "syskeydown ") + std::to_string(wParam);
        // The high bit of the key state is set while the key is held down.
        if (system.keyState(vk::Shift) & 0x8000)
            line += " shift";
        if (system.keyState(vk::Control) & 0x8000)
            line += " ctrl";
        write(*window, line);
        // From a child window this destroys the main window, whose Destroy posts the quit message.
        if (wParam == static_cast<uintptr_t>(vk::Escape))
            system.destroyWindow(system.topLevel(handle));
        return 0;
    }
    case msg::KeyUp:
    case msg::SysKeyUp:
        write(*window, (message == msg::KeyUp ? "keyup " : "syskeyup ") + std::to_string(wParam));
        return 0;
    case msg::Char:
        write(*window, "char " + std::to_string(wParam));
        ++window->charactersTyped;
        system.invalidateRect(handle, std::nullopt, false);
        return 0;
    case msg::SetFocus:
        write(*window, "setfocus");
        return 0;
    case msg::KillFocus:
        write(*window, "killfocus");
        return 0;
    case msg::Activate:
        write(*window, "activate " + std::to_string(wParam));
        return 0;
    case msg::DropEnter:
        write(*window, "dropenter");
        return 1;
    case msg::Drop:
        // Logs nothing when the system reports no current drop.
        if (const DropData* data = system.currentDrop())
            write(*window, "drop " + data->fileList());
        return 0;
    case msg::Destroy:
        write(*window, "destroy");
        // Only the top window is created with closesProgram set.
        if (window->closesProgram)
            system.postQuitMessage(0);
        return 0;
    default:
        return system.defaultProcedure(handle, message, wParam, lParam);
    }
}

} // namespace quill::demo
