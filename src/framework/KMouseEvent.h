#pragma once

#include <cstdint>

// A decoded mouse message: which buttons are down, which button the message
// is about, the modifiers, the wheel turn and the position. The position is
// relative to the client area inside the insets (the top-left pixel inside
// the frame is 0, 0).
struct KMouseEvent {
    // Buttons held while the message was made.
    static constexpr uint8_t kLeft = 0x01;
    static constexpr uint8_t kRight = 0x02;
    static constexpr uint8_t kMiddle = 0x04;
    // The button a press, release or double click is about.
    static constexpr uint8_t kThisLeft = 0x08;
    static constexpr uint8_t kThisRight = 0x10;
    static constexpr uint8_t kThisMiddle = 0x20;
    // Modifier bits.
    static constexpr uint8_t kShift = 0x01;
    static constexpr uint8_t kCtrl = 0x02;

    uint8_t buttons = 0;
    uint8_t modifiers = 0;
    // Signed turns, 120 per notch; vertical positive away from the user.
    int16_t wheelX = 0;
    int16_t wheelY = 0;
    int32_t x = 0;
    int32_t y = 0;

    [[nodiscard]] bool IsAbout(uint8_t thisButton) const { return (buttons & thisButton) != 0; }
};
