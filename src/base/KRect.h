#pragma once

// A rectangle in pixels: left and top are inside it, right and bottom are the
// first column and row past it (so the width is right - left).
struct KRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] constexpr int Width() const { return right - left; }
    [[nodiscard]] constexpr int Height() const { return bottom - top; }
    [[nodiscard]] constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    [[nodiscard]] constexpr bool Contains(int x, int y) const {
        return x >= left && x < right && y >= top && y < bottom;
    }
    friend constexpr bool operator==(const KRect&, const KRect&) = default;
};

struct KPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const KPoint&, const KPoint&) = default;
};

struct KSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const KSize&, const KSize&) = default;
};
