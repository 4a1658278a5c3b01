#pragma once

#include "base/KChar.h"

#include <cstdint>

// A decoded key message. A key down or up names its key; a character names
// what was typed. The event travels from the focused window up to the
// window that receives its focus reports until a window keeps it (see
// KWin3::OnKeyEvent); passOn is how a handler says the event was used.
struct KKeyEvent {
    // Modifier bits, as held when the key was pressed.
    static constexpr uint8_t kShift = 0x01;
    static constexpr uint8_t kCtrl = 0x02;
    static constexpr uint8_t kAlt = 0x04;
    // Kinds; kRepeated is added to a key down that auto-repeats.
    static constexpr uint8_t kCharacter = 0x01;
    static constexpr uint8_t kKeyDown = 0x02;
    static constexpr uint8_t kKeyUp = 0x04;
    static constexpr uint8_t kRepeated = 0x80;

    uint8_t modifiers = 0;
    // Pad digits count as the digit keys and Execute as Return (0 for a
    // character).
    int32_t virtualKey = 0;
    // The character the key gives without modifiers (upper-case letters), or
    // the typed character when it is ASCII; 0 otherwise.
    int32_t character = 0;
    // The key code or the character code exactly as the message carried it.
    uint32_t rawKey = 0;
    // The typed character as text, in the window's keyboard character set
    // (character events only).
    KChar text;
    uint8_t kind = 0;
    // Cleared by a handler that used the key, so that no parent sees it.
    bool passOn = true;
    // Keys left to the system's own handling (Alt alone, Alt+F4).
    bool forSystem = false;

    [[nodiscard]] uint8_t BaseKind() const { return kind & ~kRepeated; }
    [[nodiscard]] bool Has(uint8_t modifier) const { return (modifiers & modifier) != 0; }
};
