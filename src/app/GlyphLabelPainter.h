#pragma once

#include "raster/LabelTextPainter.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {

class GlyphEngine;

// Draws the renderer's label texts with the glyph engine.
//
// Labels repeat (a molecule has thousands of atoms but few element names),
// so every text is measured and rasterised once per face and height and kept.
// A pixel counts as ink where the glyph covers at least half of it: the label
// copy has no blending, so partly covered edge pixels would thicken the text.
class GlyphLabelPainter final : public LabelTextPainter {
public:
    explicit GlyphLabelPainter(GlyphEngine& engine) : engine_(engine) {}

    LabelTextExtent DrawLabelText(KDIB& labelSurface, const KStr& text, int font,
                                  int size) override;

private:
    // A measured text and its ink inside the measured box, one byte per pixel.
    struct Label {
        LabelTextExtent extent;
        std::vector<uint8_t> ink;
    };
    struct Less {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a < b; }
    };
    using LabelCache = std::map<std::string, Label, Less>;

    [[nodiscard]] Label MakeLabel(const KStr& text, int size);

    GlyphEngine& engine_;
    // Per character height: the texts met so far, by their stored bytes.
    std::map<int, LabelCache> cache_;
};

} // namespace quill
