/*
 * Turns label texts into lists of inked pixels through the glyph engine and caches them by pixel
 * height and text bytes. LabelText looks a text up and builds it with MakeLabel only on a miss.
 * The returned image points into the cached vector, which stays valid because unordered_map
 * entries keep their address and no entry is ever removed.
 */
#include "app/GlyphLabelPainter.h"

#include "base/KStr.h"
#include "base/Utf8.h"
#include "platform/text/GlyphEngine.h"

#include <algorithm>

namespace quill {
namespace {

constexpr uint8_t kInkThreshold = 128;

std::u32string codePointsOf(const KStr& text) {
    const std::string utf8 = text.ToUtf8();
    std::u32string result;
    size_t position = 0;
    // Relies on DecodeUtf8 advancing position past each decoded sequence.
    while (position < utf8.size())
        result.push_back(DecodeUtf8(utf8, position));
    return result;
}

} // namespace

// Every face number draws with the default face: the system names no other
// face for labels.
LabelImage GlyphLabelPainter::LabelText(const KStr& text, int /*font*/, int size) {
    LabelCache& labels = cache_[size];
    auto found = labels.find(text.Bytes());
    if (found == labels.end())
        found = labels.emplace(std::string(text.Bytes()), MakeLabel(text, size)).first;
    const Label& label = found->second;
    return {label.width, label.height, label.ink.data(), int(label.ink.size())};
}

GlyphLabelPainter::Label GlyphLabelPainter::MakeLabel(const KStr& text, int size) {
    Label label;
    // A non-positive size, or a face that cannot be opened, gives a 0 by 0 label with no ink.
    if (size <= 0)
        return label;
    FontRequest request;
    request.pixelHeight = size;
    const FontFace* face = engine_.OpenFont(request);
    if (!face)
        return label;
    const std::u32string codePoints = codePointsOf(text);
    const TextExtent extent = engine_.Measure(*face, codePoints);
    const CoverageMask mask = engine_.Rasterise(*face, codePoints);
    label.width = std::max(extent.width, 0);
    label.height = std::max(extent.height, 0);
    // Only what the label surface holds is ever drawn.
    const int rows = std::min(label.height, kLabelSurfaceHeight);
    const int columns = std::min(label.width, kLabelSurfaceWidth);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (mask.At(x + mask.originX, y + mask.originY) >= kInkThreshold)
                label.ink.push_back({uint16_t(x), uint16_t(y)});
    return label;
}

} // namespace quill
