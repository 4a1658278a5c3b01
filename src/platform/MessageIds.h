#pragma once

#include "base/Geometry.h"

#include <cstdint>

// Message numbers and the way their arguments are packed. The numbers are the
// ones the window framework compares against; each is defined here once.
namespace quill::msg {

using Id = uint32_t;

constexpr Id Null = 0x0000;
// lParam: the creation parameter given to createWindow. Answer -1 to refuse.
constexpr Id Create = 0x0001;
// Sent to each window being destroyed (its children first).
constexpr Id Destroy = 0x0002;
// lParam: client origin relative to the parent (screen for top-levels), packPoint.
constexpr Id Move = 0x0003;
// wParam: SizeKind; lParam: client width and height, packSize.
constexpr Id Size = 0x0005;
// wParam: ActivateKind; lParam: the other window's handle value.
constexpr Id Activate = 0x0006;
// wParam: the window that lost the focus (0 if none).
constexpr Id SetFocus = 0x0007;
// wParam: the window that receives the focus (0 if none).
constexpr Id KillFocus = 0x0008;
// wParam: 1 enabled, 0 disabled.
constexpr Id Enable = 0x000A;
constexpr Id Paint = 0x000F;
constexpr Id Close = 0x0010;
// Answer non-zero when the session may end.
constexpr Id QueryEndSession = 0x0011;
// wParam: the exit code.
constexpr Id Quit = 0x0012;
// Answer non-zero to allow restoring a minimised window.
constexpr Id QueryOpen = 0x0013;
// wParam: pointer to the DrawTarget being painted. Answer non-zero when erased.
constexpr Id EraseBackground = 0x0014;
constexpr Id SystemColourChange = 0x0015;
// wParam: 1 shown, 0 hidden; lParam: 0 when by showWindow, else ShowReason.
constexpr Id ShowWindow = 0x0018;
// wParam: the window under the pointer; lParam: hit-test code (low word) and
// the mouse message (high word).
constexpr Id SetCursor = 0x0020;
// wParam: the top-level being clicked; lParam as SetCursor. Answer a MouseActivate value.
constexpr Id MouseActivate = 0x0021;
// lParam: pointer to MinMaxInfo, to be adjusted.
constexpr Id GetMinMaxInfo = 0x0024;
// lParam: the keyboard language id.
constexpr Id InputLanguageChange = 0x0051;

// wParam: virtual key; lParam: packKeyData.
constexpr Id KeyDown = 0x0100;
constexpr Id KeyUp = 0x0101;
// wParam: the Unicode code point typed; lParam: packKeyData of its key.
constexpr Id Char = 0x0102;
constexpr Id SysKeyDown = 0x0104;
constexpr Id SysKeyUp = 0x0105;
constexpr Id SysChar = 0x0106;

constexpr Id ImeStartComposition = 0x010D;
constexpr Id ImeEndComposition = 0x010E;
// lParam: CompositionFlags (0 when the composition was cleared).
constexpr Id ImeComposition = 0x010F;

// wParam: id (low word), notification code (high word); lParam: the sender.
constexpr Id Command = 0x0111;
// wParam: timer id.
constexpr Id Timer = 0x0113;

// Mouse messages: wParam MouseKeys bits; lParam the client position, packPoint.
constexpr Id MouseMove = 0x0200;
constexpr Id LeftButtonDown = 0x0201;
constexpr Id LeftButtonUp = 0x0202;
constexpr Id LeftButtonDoubleClick = 0x0203;
constexpr Id RightButtonDown = 0x0204;
constexpr Id RightButtonUp = 0x0205;
constexpr Id RightButtonDoubleClick = 0x0206;
constexpr Id MiddleButtonDown = 0x0207;
constexpr Id MiddleButtonUp = 0x0208;
constexpr Id MiddleButtonDoubleClick = 0x0209;
// wParam: MouseKeys (low word) and the signed delta (high word, 120 per notch,
// positive away from the user); lParam: the SCREEN position, packPoint.
constexpr Id MouseWheel = 0x020A;
constexpr Id MouseHorizontalWheel = 0x020E;

// wParam: the button message (low word); lParam: the click in the parent's
// client coordinates. Sent to each ancestor of a clicked child window.
constexpr Id ParentNotify = 0x0210;
// lParam: the window that takes the capture (0 if none).
constexpr Id CaptureChanged = 0x0215;

constexpr Id QueryNewPalette = 0x030F;
// wParam: the window that changed the palette.
constexpr Id PaletteChanged = 0x0311;

// Drops (sent, never posted; the data is readable through
// WindowSystem::currentDrop while they are handled). wParam: MouseKeys at the
// drop; lParam: the position in the target's client coordinates.
// Answer non-zero to DropEnter to accept the drop.
constexpr Id DropEnter = 0x0380;
constexpr Id DropOver = 0x0381;
constexpr Id DropLeave = 0x0382;
constexpr Id Drop = 0x0383;

// First number free for the framework's and the application's own messages.
constexpr Id User = 0x0400;
constexpr Id App = 0x8000;

} // namespace quill::msg

namespace quill {

// Size kinds of msg::Size.
namespace size_kind {
constexpr uint32_t Restored = 0;
constexpr uint32_t Minimised = 1;
constexpr uint32_t Maximised = 2;
} // namespace size_kind

// Activation kinds of msg::Activate.
namespace activate_kind {
constexpr uint32_t Inactive = 0;
constexpr uint32_t Active = 1;
constexpr uint32_t ClickActive = 2;
} // namespace activate_kind

// Answers to msg::MouseActivate.
namespace mouse_activate {
constexpr intptr_t Activate = 1;
constexpr intptr_t ActivateAndEat = 2;
constexpr intptr_t NoActivate = 3;
constexpr intptr_t NoActivateAndEat = 4;
} // namespace mouse_activate

// Reasons of msg::ShowWindow when the parent was shown or hidden.
namespace show_reason {
constexpr intptr_t ParentClosing = 1;
constexpr intptr_t ParentOpening = 3;
} // namespace show_reason

// Hit-test code: every window here is client area only.
constexpr uint32_t HitClient = 1;

// Mouse and modifier bits of mouse messages and drops.
namespace mouse_keys {
constexpr uint32_t Left = 0x0001;
constexpr uint32_t Right = 0x0002;
constexpr uint32_t Shift = 0x0004;
constexpr uint32_t Control = 0x0008;
constexpr uint32_t Middle = 0x0010;
} // namespace mouse_keys

// Flags of msg::ImeComposition.
namespace composition {
constexpr uint32_t CompositionString = 0x0008;
constexpr uint32_t CursorPosition = 0x0080;
constexpr uint32_t DeltaStart = 0x0100;
constexpr uint32_t ResultString = 0x0800;
} // namespace composition

// Data formats a drop can offer.
namespace drop_format {
constexpr uint32_t UnicodeText = 13;
constexpr uint32_t FileList = 15;
} // namespace drop_format

// Key-message data: repeat count, scan code, Alt held, previous state, release.
struct KeyData {
    int repeatCount = 1;
    int scanCode = 0;
    bool altDown = false;
    bool wasDown = false;
    bool released = false;
};

constexpr intptr_t packKeyData(const KeyData& data) {
    uint32_t packed = static_cast<uint32_t>(data.repeatCount) & 0xFFFF;
    packed |= (static_cast<uint32_t>(data.scanCode) & 0xFF) << 16;
    if (data.altDown)
        packed |= 1u << 29;
    if (data.wasDown)
        packed |= 1u << 30;
    if (data.released)
        packed |= 1u << 31;
    return static_cast<intptr_t>(packed);
}

constexpr KeyData unpackKeyData(intptr_t lParam) {
    const auto packed = static_cast<uint32_t>(lParam);
    return {static_cast<int>(packed & 0xFFFF), static_cast<int>((packed >> 16) & 0xFF),
            (packed & (1u << 29)) != 0, (packed & (1u << 30)) != 0, (packed & (1u << 31)) != 0};
}

// Two signed 16-bit values in one word: x (low) and y (high).
constexpr intptr_t packPoint(Point p) {
    return static_cast<intptr_t>((static_cast<uint32_t>(p.x) & 0xFFFF) |
                                 ((static_cast<uint32_t>(p.y) & 0xFFFF) << 16));
}
constexpr Point unpackPoint(intptr_t lParam) {
    const auto packed = static_cast<uint32_t>(lParam);
    return {static_cast<int16_t>(packed & 0xFFFF), static_cast<int16_t>(packed >> 16)};
}
constexpr intptr_t packSize(quill::Size s) {
    return packPoint({s.width, s.height});
}

constexpr uint32_t lowWord(uintptr_t value) {
    return static_cast<uint32_t>(value & 0xFFFF);
}
constexpr uint32_t highWord(uintptr_t value) {
    return static_cast<uint32_t>((value >> 16) & 0xFFFF);
}
constexpr uintptr_t packWords(uint32_t low, uint32_t high) {
    return (low & 0xFFFF) | ((static_cast<uintptr_t>(high) & 0xFFFF) << 16);
}

// The command notification: id in the low word, code in the high word.
constexpr uintptr_t packCommand(int id, int code) {
    return packWords(static_cast<uint32_t>(id), static_cast<uint32_t>(code));
}
// The wheel's wParam: mouse keys and the signed delta.
constexpr uintptr_t packWheel(uint32_t keys, int delta) {
    return packWords(keys, static_cast<uint32_t>(delta));
}
constexpr int wheelDelta(uintptr_t wParam) {
    return static_cast<int16_t>(highWord(wParam));
}

// One notch of the wheel.
constexpr int WheelNotch = 120;

} // namespace quill
