#pragma once

#include "raster/LabelTextPainter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill::test {

// Draws every label as a block of the given size, solid or with every third
// pixel along a diagonal left out, and counts the calls.
class FakeLabelPainter final : public LabelTextPainter {
public:
    enum class Ink { Solid, Hatched };

    FakeLabelPainter(int width, int height, Ink pattern = Ink::Solid)
        : width_(width), height_(height) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pattern == Ink::Solid || (x + 2 * y) % 3 != 0)
                    ink_.push_back({uint16_t(x), uint16_t(y)});
    }

    LabelImage LabelText(const KStr& /*text*/, int /*font*/, int size) override {
        ++calls;
        lastSize = size;
        return {width_, height_, ink_.data(), int(ink_.size())};
    }

    int calls = 0;
    int lastSize = 0;

private:
    int width_;
    int height_;
    std::vector<LabelInk> ink_;
};

} // namespace quill::test
