/*
 * Renders the program's hand cursors from 16 by 16 character pictures into ARGB images, and
 * enlarges any cursor image by a whole factor for the device scale. drawnCursorImage picks a
 * picture and hot spot and hands them to render, which doubles each cell. magnifiedCursorImage
 * then repeats each pixel of that result in a factor by factor block. System shapes get an empty
 * image, which magnifiedCursorImage returns unchanged.
 */
#include "platform/CursorImages.h"

#include <array>
#include <string_view>

namespace quill {

namespace {

// Each picture has this many rows of up to this many characters.
constexpr int Side = 16;
// Each picture cell becomes a Scale by Scale block, so a rendered hand is 32 by 32 pixels.
constexpr int Scale = 2;
// Opaque black and opaque white in 0xAARRGGBB; zero is fully transparent.
constexpr uint32_t Outline = 0xFF000000;
constexpr uint32_t Fill = 0xFFFFFFFF;

using Picture = std::array<std::string_view, Side>;

// '#' outline, '.' fill, anything else transparent.
// clang-format off
constexpr Picture OpenHand = {
    "      ##        ",
    "   ## #.# ##    ",
    "  #..##.##..#   ",
    "  #..##.##..# # ",
    "   #..#.#..# #.#",
    "   #..#.#..##..#",
    " ## #.......#..#",
    "#..##.........# ",
    "#...#........#  ",
    " #...........#  ",
    "  #..........#  ",
    "  #.........#   ",
    "   #........#   ",
    "    #......#    ",
    "    #......#    ",
    "    ########    ",
};

constexpr Picture GraspingHand = {
    "                ",
    "                ",
    "                ",
    "                ",
    "    ## ## ##    ",
    "   #..#..#..##  ",
    "   #........#.# ",
    "  ##..........# ",
    " #.#..........# ",
    " #............# ",
    "  #...........# ",
    "  #..........#  ",
    "   #.........#  ",
    "    #.......#   ",
    "    #.......#   ",
    "    #########   ",
};

constexpr Picture PointingHand = {
    "     ##         ",
    "    #..#        ",
    "    #..#        ",
    "    #..#        ",
    "    #..###      ",
    "    #..#..###   ",
    "    #..#..#..## ",
    " ## #..#..#..#.#",
    "#..##........#.#",
    "#...#..........#",
    " #.............#",
    "  #............#",
    "  #...........# ",
    "   #..........# ",
    "    #........#  ",
    "    ##########  ",
};

// clang-format on

CursorImage render(const Picture& picture, Point hotSpot) {
    // The hot spot is given in picture cells and scaled with them, so {8, 9} becomes {16, 18}.
    CursorImage image{Side * Scale, Side * Scale, {hotSpot.x * Scale, hotSpot.y * Scale}, {}};
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Integer division maps each block of output rows and columns back to one cell; for
            // example, y = 5 reads picture row 2.
            const std::string_view row = picture[static_cast<size_t>(y / Scale)];
            const size_t column = static_cast<size_t>(x / Scale);
            // Rows shorter than Side are padded as transparent rather than read past their end.
            const char mark = column < row.size() ? row[column] : ' ';
            image.pixels[static_cast<size_t>(y) * image.width + x] = mark == '#'   ? Outline
                                                                     : mark == '.' ? Fill
                                                                                   : 0;
        }
    return image;
}

} // namespace

CursorImage drawnCursorImage(CursorShape shape) {
    switch (shape) {
    case CursorShape::HandOpen:
        return render(OpenHand, {8, 8});
    case CursorShape::HandGrasp:
        return render(GraspingHand, {8, 9});
    case CursorShape::HandPoint:
        return render(PointingHand, {5, 0});
    // Shapes the system draws get an image of width 0 and no pixels.
    default:
        return {};
    }
}

CursorImage magnifiedCursorImage(const CursorImage& image, int factor) {
    // A factor of 1 or less, or an image whose pixel count does not match its width times height,
    // comes back as it is.
    if (factor <= 1 || image.pixels.size() != size_t(image.width) * size_t(image.height))
        return image;
    CursorImage large;
    large.width = image.width * factor;
    large.height = image.height * factor;
    // The middle of the hot pixel's block, so the point stays where it was.
    large.hotSpot = {image.hotSpot.x * factor + factor / 2, image.hotSpot.y * factor + factor / 2};
    large.pixels.resize(size_t(large.width) * size_t(large.height));
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            large.pixels[size_t(y) * size_t(large.width) + size_t(x)] =
                image.pixels[size_t(y / factor) * size_t(image.width) + size_t(x / factor)];
    return large;
}

} // namespace quill
