#pragma once

#include "raster/LabelTextPainter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill::test {

// Draws every label as a solid block of the given size, and counts the calls.
class FakeLabelPainter final : public LabelTextPainter {
public:
    FakeLabelPainter(int width, int height)
        : width_(width), height_(height), ink_(size_t(width) * size_t(height), 1) {}

    LabelImage LabelText(const KStr& /*text*/, int /*font*/, int size) override {
        ++calls;
        lastSize = size;
        return {width_, height_, ink_.data()};
    }

    int calls = 0;
    int lastSize = 0;

private:
    int width_;
    int height_;
    std::vector<uint8_t> ink_;
};

} // namespace quill::test
