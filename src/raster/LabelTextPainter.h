#pragma once

#include <cstdint>

class KStr;

namespace quill {

// The label surface texts are drawn on: what lies beyond it is cut off.
constexpr int kLabelSurfaceWidth = 100;
constexpr int kLabelSurfaceHeight = 20;

// One inked pixel of a label: its column and row from the top-left corner.
struct LabelInk {
    uint16_t column = 0;
    uint16_t row = 0;
};

// A label text as its painter drew it: the measured size, and the inked
// pixels of the text drawn from the top-left corner, row by row (every one
// within width x height, and within the label surface).
struct LabelImage {
    int width = 0;
    int height = 0;
    const LabelInk* ink = nullptr;
    int inkCount = 0;
};

// Draws label texts for the renderer, which has no fonts of its own: the
// renderer's owner (the 3D view, the command-line renderer) supplies one, so
// that the rasterizer stays free of any font library.
class LabelTextPainter {
public:
    virtual ~LabelTextPainter() = default;

    // Measures the text in the given face (0 = the default face) and
    // character height and draws it. The image stays valid as long as the
    // painter: a frame reads every label first and draws them later.
    virtual LabelImage LabelText(const KStr& text, int font, int size) = 0;
};

} // namespace quill
