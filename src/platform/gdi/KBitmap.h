#pragma once

#include "platform/gdi/KGDIOBJ.h"

#include <cstdint>
#include <span>
#include <string_view>

class KDC;
class KDIB;

// A bitmap a memory context can draw into, with its width and height.
//
// Made from a size and initial bits, as a bitmap compatible with a context,
// or from an image shipped with the program. A width or height of 0 gives
// the stock 1 x 1 bitmap (borrowed); any other failure (a negative or
// oversized dimension, a depth other than 1, 24 or 32 bits, planes other
// than 1, too few initial bits, a missing image) writes error 8196
// (kbitmap) and leaves the wrapper without a handle.
class KBitmap : public KGDIOBJ {
public:
    KBitmap() : KGDIOBJ(quill::DrawObjectKind::Bitmap) {}

    // Initial bits, when given, are rows top-down, each padded to a
    // multiple of 2 bytes: 1 bit per pixel (set bits white), 24 bits (blue,
    // green, red) or 32 bits (blue, green, red, unused). Without bits the
    // bitmap is black. A 1-bit bitmap is monochrome.
    [[nodiscard]] bool Create(int width, int height, int planes, int bitsPerPixel,
                              std::span<const uint8_t> bits = {});
    // A colour bitmap for drawing that ends up in the context: width x
    // height framework pixels at the context's device scale (so at scale 2
    // it holds four pixels for each), which a block transfer copies back
    // one to one.
    [[nodiscard]] bool CreateCompatible(const KDC& dc, int width, int height);
    // The image registered under the name (quill::registerImageResource),
    // in the version made for the window system's device scale when there
    // is one; Width and Height are its size in framework pixels. A plain
    // image drawn at scale 2 is scaled smoothly.
    [[nodiscard]] bool LoadResource(std::string_view name);
    // A bitmap over the pixels of a 32-bit surface, which must outlive the
    // bitmap's use (for drawing into the surface through a memory context).
    [[nodiscard]] bool CreateOver(KDIB& dib);

    void Release() override;

    // In framework pixels.
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

private:
    bool Fail(int line);
    bool Take(quill::DrawObjectHandle bitmap, quill::Ownership ownership);

    int width_ = 0;
    int height_ = 0;
};
