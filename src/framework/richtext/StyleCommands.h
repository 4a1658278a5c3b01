#pragma once

#include "platform/draw/DrawTypes.h"

#include <array>
#include <cstdint>
#include <span>

struct TextStyle;

// The sixteen colours a two-digit colour argument picks, as 0x00BBGGRR.
inline constexpr std::array<uint32_t, 16> StandardColors = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// The colours of a drawing context that commands change.
struct TextColours {
    uint32_t text = 0x000000;
    uint32_t background = 0xFFFFFF;
    quill::BackgroundMode backgroundMode = quill::BackgroundMode::Transparent;

    friend bool operator==(const TextColours&, const TextColours&) = default;
};

// Reads one run of style commands (the bytes of a run of the hidden set)
// and applies them to the style record and the colours. startHeight is the
// height when the draw began, which the argument 000 of "H" and "h" brings
// back. Nothing else is touched: the reader is a pure function of its
// arguments, and any bytes are safe.
//
// The language: one letter per command, unknown letters passed over.
//   0          reset: black on white, transparent, the style record reset
//   C colour   text colour          B colour   background colour
//   T letter   T transparent, O opaque background, other letters passed over
//   F font     face name: <name> or [name] (to > or ], or the end of the
//              run), or one letter: A Arial, C Courier New, S Symbol,
//              T Times New Roman, W Wingdings
//   H nnn      height in logical units        h nnn   in tenths of a point
//   u b i e P  underline, bold, italic, engraved, fallback italic: set, or
//              with a following "+" set, with a following "-" clear
// A colour is "#" or "@" and six hex digits RRGGBB, or two hex digits that
// index StandardColors. A command needing an argument as the run's last
// byte ends the run; an argument that is malformed or runs past the end is
// not consumed, and its bytes are read as commands.
void ReadStyleCommands(std::span<const uint8_t> run, TextStyle& style, TextColours& colours,
                       int startHeight);
