/*
 * Holds the default palettes as arrays built at compile time and hands them out as spans over
 * those static arrays, so a returned span never dangles. The 256-entry table starts with the 16
 * display colours and continues with a grey ramp.
 */
#include "base/KColourTable.h"

namespace {

// Takes red, green, blue in that order but stores them blue first, in KRgbQuad's field order, with
// reserved set to 0.
constexpr KRgbQuad rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return {blue, green, red, 0};
}

constexpr std::array<KRgbQuad, 2> kTwoColours{rgb(0, 0, 0), rgb(255, 255, 255)};

constexpr std::array<KRgbQuad, 16> kSixteenColours{
    rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
    rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(128, 128, 128),
    rgb(192, 192, 192), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
    rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
};

// The 16 display colours, then grey level k at entry 16 + k: k * 16 / 15,
// truncated and capped at 255 (the steps spread 240 greys over 0..255).
constexpr std::array<KRgbQuad, 256> makeTable256() {
    std::array<KRgbQuad, 256> table{};
    for (int i = 0; i < 16; ++i)
        table[i] = kSixteenColours[i];
    // For example, k = 15 gives grey 16 and k = 239 gives 3824 / 15 = 254.
    for (int k = 0; k < 240; ++k) {
        const int level = k * 16 / 15;
        const auto grey = uint8_t(level > 255 ? 255 : level);
        table[16 + k] = rgb(grey, grey, grey);
    }
    return table;
}

constexpr std::array<KRgbQuad, 256> kTable256 = makeTable256();

} // namespace

// Only 2, 16 and 256 have a table. KDIB::Create passes 0 for deep surfaces and so gets an empty
// span.
std::span<const KRgbQuad> DefaultColourTable(int entries) {
    switch (entries) {
    case 2:
        return kTwoColours;
    case 16:
        return kSixteenColours;
    case 256:
        return kTable256;
    default:
        return {};
    }
}
