#pragma once

#include <cstdint>

// System metric ids and values, and the system colours. The values are those
// of a classic desktop at 96 dots per inch; the screen sizes come from the
// backend (WindowSystem::systemMetric).
namespace quill::metric {

constexpr int ScreenWidth = 0;
constexpr int ScreenHeight = 1;
constexpr int VerticalScrollWidth = 2;
constexpr int HorizontalScrollHeight = 3;
constexpr int CaptionHeight = 4;
constexpr int BorderWidth = 5;
constexpr int BorderHeight = 6;
constexpr int DialogFrameWidth = 7;
constexpr int DialogFrameHeight = 8;
constexpr int IconWidth = 11;
constexpr int IconHeight = 12;
constexpr int CursorWidth = 13;
constexpr int CursorHeight = 14;
constexpr int MenuHeight = 15;
constexpr int FullScreenWidth = 16;
constexpr int FullScreenHeight = 17;
constexpr int MinimumWidth = 28;
constexpr int MinimumHeight = 29;
constexpr int SizeButtonWidth = 30;
constexpr int SizeButtonHeight = 31;
constexpr int FrameWidth = 32;
constexpr int FrameHeight = 33;
constexpr int DoubleClickWidth = 36;
constexpr int DoubleClickHeight = 37;
constexpr int SmallIconWidth = 49;
constexpr int SmallIconHeight = 50;
constexpr int MaximisedWidth = 61;
constexpr int MaximisedHeight = 62;
constexpr int DragWidth = 68;
constexpr int DragHeight = 69;

// The fixed metrics; 0 for an unknown id and for the screen-dependent ones.
constexpr int fixedValue(int id) {
    switch (id) {
    case VerticalScrollWidth:
    case HorizontalScrollHeight:
        return 17;
    case CaptionHeight:
        return 23;
    case BorderWidth:
    case BorderHeight:
        return 1;
    case DialogFrameWidth:
    case DialogFrameHeight:
        return 3;
    case IconWidth:
    case IconHeight:
    case CursorWidth:
    case CursorHeight:
        return 32;
    case MenuHeight:
        return 20;
    case MinimumWidth:
        return 136;
    case MinimumHeight:
        return 39;
    case SizeButtonWidth:
        return 36;
    case SizeButtonHeight:
        return 22;
    case FrameWidth:
    case FrameHeight:
        return 4;
    case DoubleClickWidth:
    case DoubleClickHeight:
        return 4;
    case SmallIconWidth:
    case SmallIconHeight:
        return 16;
    case DragWidth:
    case DragHeight:
        return 4;
    default:
        return 0;
    }
}

// Two presses of one button within this time (and within the double-click
// rectangle) make a double click.
constexpr uint64_t DoubleClickTimeMs = 500;

} // namespace quill::metric

namespace quill::sys_colour {

constexpr int ScrollBar = 0;
constexpr int Background = 1;
constexpr int ActiveCaption = 2;
constexpr int InactiveCaption = 3;
constexpr int Menu = 4;
constexpr int Window = 5;
constexpr int WindowFrame = 6;
constexpr int MenuText = 7;
constexpr int WindowText = 8;
constexpr int CaptionText = 9;
constexpr int ActiveBorder = 10;
constexpr int InactiveBorder = 11;
constexpr int AppWorkspace = 12;
constexpr int Highlight = 13;
constexpr int HighlightText = 14;
constexpr int ButtonFace = 15;
constexpr int ButtonShadow = 16;
constexpr int GrayText = 17;
constexpr int ButtonText = 18;
constexpr int InactiveCaptionText = 19;
constexpr int ButtonHighlight = 20;
constexpr int DarkShadow3D = 21;
constexpr int Light3D = 22;
constexpr int InfoText = 23;
constexpr int InfoBackground = 24;

// The colour (0x00BBGGRR, red in the low byte) of a system colour index, or
// black for an unknown index.
constexpr uint32_t value(int index) {
    constexpr uint32_t table[] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
        0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
        0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF,
    };
    if (index < 0 || index >= static_cast<int>(sizeof table / sizeof table[0]))
        return 0;
    return table[index];
}

} // namespace quill::sys_colour
