#pragma once

class KDIB;
class KStr;

namespace quill {

// The size of a label text as its painter measured it, in pixels.
struct LabelTextExtent {
    int width = 0;
    int height = 0;
};

// Draws label texts for the renderer, which has no fonts of its own: the
// renderer's owner (the 3D view, the command-line renderer) supplies one, so
// that the rasterizer stays free of any font library.
class LabelTextPainter {
public:
    virtual ~LabelTextPainter() = default;

    // Measures the text in the given face (0 = the default face) and
    // character height, and draws it at the top-left of the 8-bit label
    // surface, marking inked pixels with non-zero values. The surface is
    // all zero on entry. Pixels outside the returned extent, and outside the
    // surface, must stay zero: the renderer clears only the extent afterwards.
    virtual LabelTextExtent DrawLabelText(KDIB& labelSurface, const KStr& text, int font,
                                          int size) = 0;
};

} // namespace quill
