#pragma once

#include <cstdint>

// The constants of the drawing interface, with the values the framework
// passes and compares against. Each is defined here once.
namespace quill {

// How logical units map to pixels. Text: one unit is one pixel, y grows
// downwards. The metric and English modes count tenths and hundredths of a
// millimetre, hundredths and thousandths of an inch, or twips, on a display
// of 96 pixels per inch, with y growing upwards.
enum class MapMode : int {
    Text = 1,
    LoMetric = 2,
    HiMetric = 3,
    LoEnglish = 4,
    HiEnglish = 5,
    Twips = 6,
};

// Whether text and dotted lines fill their background first.
enum class BackgroundMode : int {
    Transparent = 1,
    Opaque = 2,
};

// Text alignment flags: one horizontal choice, one vertical choice, and
// whether text starts at (and moves) the current position.
namespace text_align {
constexpr uint32_t NoUpdateCurrentPosition = 0;
constexpr uint32_t UpdateCurrentPosition = 1;
constexpr uint32_t Left = 0;
constexpr uint32_t Right = 2;
constexpr uint32_t Centre = 6;
constexpr uint32_t Top = 0;
constexpr uint32_t Bottom = 8;
constexpr uint32_t Baseline = 24;

constexpr uint32_t HorizontalMask = 6;
constexpr uint32_t VerticalMask = 24;
} // namespace text_align

// Raster operations of block transfers and pattern fills: the result for
// every bit from the pattern (the brush), the source and the destination.
// Bits 16 to 23 hold the operation's truth table (see applyRasterOp).
namespace rop {
constexpr uint32_t SrcCopy = 0x00CC0020;
constexpr uint32_t SrcPaint = 0x00EE0086;
constexpr uint32_t SrcAnd = 0x008800C6;
constexpr uint32_t SrcInvert = 0x00660046;
constexpr uint32_t NotSrcCopy = 0x00330008;
constexpr uint32_t DstInvert = 0x00550009;
constexpr uint32_t PatCopy = 0x00F00021;
constexpr uint32_t PatInvert = 0x005A0049;
constexpr uint32_t Blackness = 0x00000042;
constexpr uint32_t Whiteness = 0x00FF0062;

// The truth table of an operation: bit (4p + 2s + d) is the result for
// pattern bit p, source bit s and destination bit d.
constexpr uint8_t truthTable(uint32_t operation) {
    return uint8_t(operation >> 16);
}
// Whether the operation reads the source, the pattern, the destination.
constexpr bool usesSource(uint32_t operation) {
    const uint8_t table = truthTable(operation);
    return ((table >> 2) & 0x33) != (table & 0x33);
}
constexpr bool usesPattern(uint32_t operation) {
    const uint8_t table = truthTable(operation);
    return (table >> 4) != (table & 0x0F);
}
} // namespace rop

// Applies an operation to three 24-bit pixel words, bit by bit.
constexpr uint32_t applyRasterOp(uint32_t operation, uint32_t pattern, uint32_t source,
                                 uint32_t destination) {
    const uint8_t table = rop::truthTable(operation);
    uint32_t result = 0;
    for (int k = 0; k < 8; ++k) {
        if (((table >> k) & 1) == 0)
            continue;
        result |= ((k & 4) ? pattern : ~pattern) & ((k & 2) ? source : ~source) &
                  ((k & 1) ? destination : ~destination);
    }
    return result & 0x00FFFFFF;
}

// Questions a context answers about its device.
namespace device_cap {
constexpr int HorizontalSizeMm = 4;
constexpr int VerticalSizeMm = 6;
constexpr int HorizontalResolution = 8;
constexpr int VerticalResolution = 10;
constexpr int BitsPerPixel = 12;
constexpr int Planes = 14;
constexpr int NumberOfColours = 24;
constexpr int RasterCapabilities = 38;
constexpr int PixelsPerInchX = 88;
constexpr int PixelsPerInchY = 90;
constexpr int PaletteSize = 104;

// Raster capability bits: block transfers, stretching, bitmaps over 64 KB.
constexpr int CanBitBlt = 0x0001;
constexpr int CanBitmapBig = 0x0400;
constexpr int CanStretchBlt = 0x0800;
} // namespace device_cap

// Pixels per inch of every device here.
constexpr int kPixelsPerInch = 96;

// Colour words are 0x00BBGGRR. A word 0x01000000 + n names entry n of the
// palette the context uses (the process palette unless another one is
// selected).
namespace colour_word {
constexpr uint32_t PaletteIndexFlag = 0x01000000;

constexpr bool isPaletteIndex(uint32_t colour) {
    return (colour >> 24) == 1;
}
constexpr int paletteIndex(uint32_t colour) {
    return int(colour & 0xFFFF);
}
constexpr uint32_t fromPaletteIndex(int index) {
    return PaletteIndexFlag | (uint32_t(index) & 0xFFFF);
}
} // namespace colour_word

} // namespace quill
