#pragma once

#include "base/KDIB.h"
#include "raster/LabelTextPainter.h"

#include <algorithm>

namespace quill::test {

// Draws every label as a solid block of the given size at the top-left of the
// label surface, and counts the calls.
class FakeLabelPainter final : public LabelTextPainter {
public:
    FakeLabelPainter(int width, int height) : width_(width), height_(height) {}

    LabelTextExtent DrawLabelText(KDIB& surface, const KStr& /*text*/, int /*font*/,
                                  int size) override {
        ++calls;
        lastSize = size;
        // Every byte handed over must be blank.
        for (int y = 0; y < surface.Height(); ++y)
            for (int x = 0; x < surface.Width(); ++x)
                blankOnEntry = blankOnEntry && surface.Row(y)[x] == 0;
        for (int y = 0; y < std::min(height_, surface.Height()); ++y)
            for (int x = 0; x < std::min(width_, surface.Width()); ++x)
                surface.Row(y)[x] = 1;
        return {width_, height_};
    }

    int calls = 0;
    int lastSize = 0;
    bool blankOnEntry = true;

private:
    int width_;
    int height_;
};

} // namespace quill::test
