#pragma once

#include <cstddef>
#include <vector>

class KDepthBuffer;

// A coarse view of the depth buffer: for every tile of 8 x 8 pixels, a w no
// greater than any w stored in the tile. Since stored depths only grow
// during a frame, a bound stays true when it is not refreshed; refreshing
// makes it exact again. A primitive whose every fragment has a smaller w than
// all the tiles it covers cannot change any pixel and need not be drawn.
class KDepthTiles {
public:
    static constexpr int kTileSize = 8;

    void Create(int width, int height);
    // All bounds 0.0, as after clearing the depth buffer.
    void Reset();
    // Makes the bounds of the tiles over pixels [left, right] x [top, bottom]
    // exact.
    void Refresh(const KDepthBuffer& depth, int left, int top, int right, int bottom);
    void RefreshAll(const KDepthBuffer& depth);
    // True when every tile over the pixel rectangle holds only w above wMax.
    [[nodiscard]] bool Hides(int left, int top, int right, int bottom, float wMax) const;

private:
    static float LowestOfFullWidthTile(const KDepthBuffer& depth, int x0, int y0, int y1);
    static float LowestOfTile(const KDepthBuffer& depth, int x0, int x1, int y0, int y1);

    int columns_ = 0;
    int rows_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<float> lowest_;
};
