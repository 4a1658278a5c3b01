/*
 * Reduces a 24-bit blue-green-red picture to a palette and one index per pixel. quantize first
 * tries to keep the picture's exact colours (fewExactColours, then mapExactly). Otherwise
 * countColours bins the pixels into 2^18 cells, and medianCutPalette splits runs of those cells
 * into boxes, sorting the cells vector in place as it goes; the palette is the boxes' mean
 * colours. The pixels are then mapped through NearestColour, plainly or with serpentine error
 * diffusion. NearestColour keeps a reference to result.palette, so the palette must stay unchanged
 * while pixels are mapped.
 */
#include "framework/imaging/ColourQuantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

namespace quill::imaging {

namespace {

// Colours are counted in cells of 6 bits per channel: fine enough to keep
// shading apart, small enough (2^18 cells) to count quickly.
constexpr int kCellBits = 6;
// Two low bits are dropped per channel, so each cell spans four levels of each channel.
constexpr int kCellShift = 8 - kCellBits;
// 1 << 18 = 262144 cells.
constexpr int kCellCount = 1 << (3 * kCellBits);

struct Rgb {
    int red;
    int green;
    int blue;
};

Rgb pixelAt(const uint8_t* row, int x) {
    // Pixels are three bytes in blue, green, red order.
    return {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
}

int cellOf(Rgb colour) {
    // Red in the high six bits, then green, then blue; red 200, green 100, blue 8 gives 50 << 12 |
    // 25 << 6 | 2 = 206402.
    return (colour.red >> kCellShift) << (2 * kCellBits) |
           (colour.green >> kCellShift) << kCellBits | (colour.blue >> kCellShift);
}

// Count, channel sums and sum of squared channels of a set of pixels: enough
// to give its mean and its squared error around the mean.
struct ColourStats {
    double count = 0;
    std::array<double, 3> sum{};
    double squares = 0;

    void Add(const ColourStats& other) {
        count += other.count;
        for (size_t c = 0; c < 3; ++c)
            sum[c] += other.sum[c];
        squares += other.squares;
    }
    // Remove lets split move cells from the right half to the left one in constant time per step.
    void Remove(const ColourStats& other) {
        count -= other.count;
        for (size_t c = 0; c < 3; ++c)
            sum[c] -= other.sum[c];
        squares -= other.squares;
    }
    // Only meaningful for a non-zero count; empty cells are erased before any mean is taken.
    [[nodiscard]] double Mean(size_t channel) const { return sum[channel] / count; }
    [[nodiscard]] double SquaredError() const {
        if (count <= 0)
            return 0;
        // Total squared distance to the mean over the three channels; two pixels with red 0 and
        // red 10 give 100 - 10 * 10 / 2 = 50 = 25 + 25.
        return squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / count;
    }
    [[nodiscard]] PaletteEntry MeanColour() const {
        const auto channel = [this](size_t c) {
            return uint8_t(std::clamp(std::lround(Mean(c)), 0L, 255L));
        };
        // PaletteEntry takes blue, green, red, reserved in that order, so sum index 2 (blue) comes
        // first.
        return PaletteEntry{channel(2), channel(1), channel(0), 0};
    }
};

// The statistics of every occupied cell.
std::vector<ColourStats> countColours(const ImageView& image) {
    std::vector<ColourStats> cells(kCellCount);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.RowFromTop(y);
        for (int x = 0; x < image.width; ++x) {
            const Rgb colour = pixelAt(row, x);
            ColourStats& cell = cells[size_t(cellOf(colour))];
            cell.count += 1;
            cell.sum[0] += colour.red;
            cell.sum[1] += colour.green;
            cell.sum[2] += colour.blue;
            // At most 3 * 255 * 255, so the int product cannot overflow.
            cell.squares +=
                colour.red * colour.red + colour.green * colour.green + colour.blue * colour.blue;
        }
    }
    // Keeps only occupied cells, in cell order; boxes index into this compact vector.
    std::erase_if(cells, [](const ColourStats& cell) { return cell.count == 0; });
    return cells;
}

// A run of cells [begin, end) with their combined statistics.
struct Box {
    size_t begin;
    size_t end;
    ColourStats stats;

    // A box of one cell cannot be split, however many colours fall in that cell; they share one
    // palette entry.
    [[nodiscard]] bool CanSplit() const { return end - begin > 1; }
};

// Spread is the count-weighted variance of cell means per channel, not a range; on a tie
// max_element keeps the lowest channel (0 is red).
size_t widestAxis(const Box& box, const std::vector<ColourStats>& cells) {
    std::array<double, 3> spread{};
    for (size_t i = box.begin; i < box.end; ++i)
        for (size_t c = 0; c < 3; ++c) {
            const double offset = cells[i].Mean(c) - box.stats.Mean(c);
            spread[c] += cells[i].count * offset * offset;
        }
    return size_t(std::max_element(spread.begin(), spread.end()) - spread.begin());
}

// Sorts the box's cells along its widest axis and splits it where the two
// halves have the least squared error in total.
std::pair<Box, Box> split(const Box& box, std::vector<ColourStats>& cells) {
    const size_t axis = widestAxis(box, cells);
    // Only this box's slice is reordered; boxes cover disjoint ranges, so the other boxes stay
    // valid.
    std::sort(
        cells.begin() + std::ptrdiff_t(box.begin), cells.begin() + std::ptrdiff_t(box.end),
        [axis](const ColourStats& a, const ColourStats& b) { return a.Mean(axis) < b.Mean(axis); });
    // left starts empty and right holds the whole box; each step moves one cell across.
    ColourStats left, right = box.stats;
    double bestError = std::numeric_limits<double>::max();
    // CanSplit guarantees at least two cells, so the loop runs at least once and any finite error
    // replaces this start value.
    size_t bestEnd = box.begin + 1;
    ColourStats bestLeft;
    // Stopping one before the end keeps the right half non-empty.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        left.Add(cells[i]);
        right.Remove(cells[i]);
        const double error = left.SquaredError() + right.SquaredError();
        if (error < bestError) {
            bestError = error;
            bestEnd = i + 1;
            bestLeft = left;
        }
    }
    ColourStats bestRight = box.stats;
    bestRight.Remove(bestLeft);
    return {Box{box.begin, bestEnd, bestLeft}, Box{bestEnd, box.end, bestRight}};
}

std::vector<PaletteEntry> medianCutPalette(std::vector<ColourStats>& cells, int maxColours) {
    Box all{0, cells.size(), {}};
    for (const ColourStats& cell : cells)
        all.stats.Add(cell);
    std::vector<Box> boxes{all};
    while (boxes.size() < size_t(maxColours)) {
        auto worst = boxes.end();
        double worstError = 0;
        for (auto box = boxes.begin(); box != boxes.end(); ++box)
            if (box->CanSplit() && box->stats.SquaredError() > worstError) {
                worst = box;
                worstError = box->stats.SquaredError();
            }
        if (worst == boxes.end())
            break; // every box holds one cell or one colour
        // split sorts cells inside this box's range, which is why boxes hold index ranges and not
        // copies.
        const auto [first, second] = split(*worst, cells);
        *worst = first;
        boxes.push_back(second);
    }
    std::vector<PaletteEntry> palette;
    for (const Box& box : boxes)
        palette.push_back(box.stats.MeanColour());
    return palette;
}

// Nearest palette entries by squared distance, remembered per cell (from
// the cell's centre): pictures repeat colours, and diffused errors land on
// neighbouring cells.
class NearestColour {
public:
    // Holds a reference: the palette must outlive this object and must not change while it is
    // used.
    explicit NearestColour(const std::vector<PaletteEntry>& palette)
        : palette_(palette), cache_(kCellCount, kUnknown) {}

    uint8_t IndexOf(Rgb colour) {
        // Cached per cell, so every colour in a cell gets the entry nearest the cell's centre,
        // which may differ from the entry nearest that exact colour.
        uint16_t& cached = cache_[size_t(cellOf(colour))];
        if (cached == kUnknown)
            cached = Search(centreOf(colour));
        return uint8_t(cached);
    }

private:
    // Palette indices stay below 256, so this value cannot be confused with a cached index.
    static constexpr uint16_t kUnknown = 0xFFFF;

    static Rgb centreOf(Rgb colour) {
        constexpr int half = 1 << (kCellShift - 1);
        const auto centre = [](int channel) {
            // Snaps to the cell's lower bound plus half a cell; 201 becomes 200 + 2 = 202.
            return (channel >> kCellShift << kCellShift) + half;
        };
        return {centre(colour.red), centre(colour.green), centre(colour.blue)};
    }

    [[nodiscard]] uint16_t Search(Rgb colour) const {
        // The strict comparison keeps the earliest entry on a tie; an empty palette yields index
        // 0.
        int best = 0, bestDistance = std::numeric_limits<int>::max();
        for (size_t i = 0; i < palette_.size(); ++i) {
            const int red = colour.red - palette_[i].red, green = colour.green - palette_[i].green,
                      blue = colour.blue - palette_[i].blue;
            const int distance = red * red + green * green + blue * blue;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = int(i);
            }
        }
        return uint16_t(best);
    }

    const std::vector<PaletteEntry>& palette_;
    std::vector<uint16_t> cache_;
};

uint32_t keyOf(Rgb colour) {
    // Red in the high byte, so ordering by key orders by red, then green, then blue.
    return uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | uint32_t(colour.blue);
}

uint32_t keyOf(PaletteEntry colour) {
    return keyOf(Rgb{colour.red, colour.green, colour.blue});
}

// The picture's distinct colours when there are at most maxColours of
// them, else nothing.
std::optional<std::vector<PaletteEntry>> fewExactColours(const ImageView& image, int maxColours) {
    std::unordered_set<uint32_t> seen;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.RowFromTop(y);
        // Keys fit in 24 bits, so this start value never matches the first pixel.
        uint32_t previous = 0xFFFFFFFF; // runs of one colour need one look-up
        for (int x = 0; x < image.width; ++x) {
            const uint32_t key = keyOf(pixelAt(row, x));
            if (key == previous)
                continue;
            previous = key;
            seen.insert(key);
            // Stops as soon as one colour more than allowed has been seen.
            if (seen.size() > size_t(maxColours))
                return std::nullopt;
        }
    }
    std::vector<PaletteEntry> palette;
    // The set's iteration order is unspecified; mapExactly sorts the palette itself.
    for (const uint32_t key : seen)
        palette.push_back(PaletteEntry{uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), 0});
    return palette;
}

IndexedImage mapExactly(const ImageView& image, std::vector<PaletteEntry> palette) {
    // Sorted by key so that lower_bound can find each pixel's index.
    std::sort(palette.begin(), palette.end(),
              [](PaletteEntry a, PaletteEntry b) { return keyOf(a) < keyOf(b); });
    std::vector<uint32_t> keys;
    for (const PaletteEntry& colour : palette)
        keys.push_back(keyOf(colour));
    IndexedImage result{image.width, image.height, std::move(palette), {}};
    result.indices.resize(size_t(image.width) * size_t(image.height));
    uint8_t* to = result.indices.data();
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.RowFromTop(y);
        for (int x = 0; x < image.width; ++x)
            *to++ = uint8_t(std::lower_bound(keys.begin(), keys.end(), keyOf(pixelAt(row, x))) -
                            keys.begin());
    }
    return result;
}

void mapNearest(const ImageView& image, IndexedImage& result) {
    NearestColour nearest(result.palette);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.RowFromTop(y);
        uint8_t* to = result.indices.data() + size_t(y) * size_t(image.width);
        for (int x = 0; x < image.width; ++x)
            to[x] = nearest.IndexOf(pixelAt(row, x));
    }
}

// An error in sixteenths, rounded to whole levels alike in both directions.
int sixteenthsRounded(int error) {
    // Rounds half away from zero on both sides: 24 gives 2, -24 gives -2, 8 gives 1, -8 gives -1,
    // 7 gives 0.
    return error >= 0 ? (error + 8) / 16 : -((8 - error) / 16);
}

// The most a pixel takes from its neighbours' errors, per channel. Errors
// piling up where the palette has no near colour would otherwise jump to a
// far one: lone grey dots in dark shading, dots on the background.
constexpr int kLargestCarriedError = 8;

// Floyd-Steinberg error diffusion, serpentine: each pixel's rounding error
// goes 7/16 ahead, 3/16 below behind, 5/16 below and 1/16 below ahead.
void mapDiffusingErrors(const ImageView& image, IndexedImage& result) {
    NearestColour nearest(result.palette);
    const size_t width = size_t(image.width);
    // Errors in sixteenths, one spare pixel at each end of the row.
    std::vector<int> current((width + 2) * 3, 0), next((width + 2) * 3, 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.RowFromTop(y);
        uint8_t* to = result.indices.data() + size_t(y) * width;
        // Even rows run left to right, odd rows right to left.
        const bool leftToRight = y % 2 == 0;
        const int step = leftToRight ? 1 : -1;
        // The row below starts from zero before this row spreads its errors into it.
        std::fill(next.begin(), next.end(), 0);
        for (size_t i = 0; i < width; ++i) {
            const int x = leftToRight ? int(i) : int(width - 1 - i);
            // Shifted by one pixel for the leading spare slot: x = 0 uses slots 3 to 5.
            const size_t slot = size_t(x + 1) * 3;
            const Rgb source = pixelAt(row, x);
            const auto carried = [&](int channel, size_t at) {
                // A stored error of 200 sixteenths rounds to 13 levels and is clamped to 8.
                const int error = std::clamp(sixteenthsRounded(current[at]), -kLargestCarriedError,
                                             kLargestCarriedError);
                return std::clamp(channel + error, 0, 255);
            };
            const std::array<int, 3> wanted{carried(source.red, slot),
                                            carried(source.green, slot + 1),
                                            carried(source.blue, slot + 2)};
            const uint8_t index = nearest.IndexOf({wanted[0], wanted[1], wanted[2]});
            to[x] = index;
            // The error is measured from the adjusted colour, not the source, so carried errors
            // keep propagating.
            const PaletteEntry chosen = result.palette[index];
            const std::array<int, 3> error{wanted[0] - chosen.red, wanted[1] - chosen.green,
                                           wanted[2] - chosen.blue};
            // These follow the scan direction: on right-to-left rows "ahead" is the pixel to the
            // left.
            const size_t ahead = size_t(int(slot) + 3 * step),
                         behind = size_t(int(slot) - 3 * step);
            for (size_t c = 0; c < 3; ++c) {
                // The weights 7, 3, 5 and 1 sum to 16, so the stored values are in sixteenths.
                current[ahead + c] += error[c] * 7;
                next[behind + c] += error[c] * 3;
                next[slot + c] += error[c] * 5;
                next[ahead + c] += error[c];
            }
        }
        // The row below's errors become current; the old buffer is reused and cleared at the next
        // row.
        std::swap(current, next);
    }
}

} // namespace

IndexedImage quantize(const ImageView& trueColour, int maxColours, Dithering dithering) {
    // 0 becomes 1 and 300 becomes 256, so every index fits a byte.
    maxColours = std::clamp(maxColours, 1, 256);
    // Exact colours are mapped without dithering, whatever was asked.
    if (auto exact = fewExactColours(trueColour, maxColours))
        return mapExactly(trueColour, std::move(*exact));
    std::vector<ColourStats> cells = countColours(trueColour);
    IndexedImage result{
        trueColour.width, trueColour.height, medianCutPalette(cells, maxColours), {}};
    result.indices.resize(size_t(trueColour.width) * size_t(trueColour.height));
    if (dithering == Dithering::ErrorDiffusion)
        mapDiffusingErrors(trueColour, result);
    else
        mapNearest(trueColour, result);
    return result;
}

} // namespace quill::imaging
