#pragma once

#include "raster/LabelTextPainter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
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

    LabelImage LabelText(const KStr& text, int font, int size) override;

private:
    // A measured text and its inked pixels inside the measured box.
    struct Label {
        int width = 0;
        int height = 0;
        std::vector<LabelInk> ink;
    };
    // Texts by their stored bytes, found without making a string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using LabelCache = std::unordered_map<std::string, Label, Hash, std::equal_to<>>;

    [[nodiscard]] Label MakeLabel(const KStr& text, int size);

    GlyphEngine& engine_;
    // Per character height: the texts met so far, by their stored bytes.
    std::map<int, LabelCache> cache_;
};

} // namespace quill
