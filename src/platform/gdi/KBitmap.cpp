/*
 * Gives the KBitmap wrapper its bitmaps. Each way of making one checks its input, builds a
 * BitmapObject and passes it to Take, which attaches it and caches its framework size in width_
 * and height_. Every failure goes through Fail, which logs error 8196 under "kbitmap" with the
 * source line and calls Release. Release clears the cached size along with the handle. Initial
 * bits are turned into 32-bit pixels row by row through rowBytes and pixelFromBits.
 */
#include "platform/gdi/KBitmap.h"

#include "base/ErrorLog.h"
#include "base/KDIB.h"
#include "platform/WindowSystem.h"
#include "platform/draw/ImageResources.h"
#include "platform/draw/StockObjects.h"
#include "platform/gdi/KDC.h"

#include <algorithm>

namespace {

constexpr const char* kModule = "kbitmap";
constexpr int kBitmapFailed = 8196;

// Bytes per row of initial bits: padded to whole 16-bit words.
size_t rowBytes(int width, int bitsPerPixel) {
    // Example: width 10 at 1 bit is 10 bits, rounded up to 16, which is 2 bytes. Width 3 at 24
    // bits is 72 bits, rounded up to 80, which is 10 bytes.
    return (size_t(width) * size_t(bitsPerPixel) + 15) / 16 * 2;
}

// Colour bytes are read as blue, green, red and packed as 0xRRGGBB, and the fourth byte of a
// 32-bit pixel is skipped. Only depths 1, 24 and 32 reach this function, so the default case
// handles 32.
uint32_t pixelFromBits(std::span<const uint8_t> row, int x, int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        // The high bit is the leftmost pixel. For example, x = 9 reads byte 1 with mask 0x80 >> 1
        // = 0x40.
        return (row[size_t(x) / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0x000000;
    case 24: {
        const size_t at = size_t(x) * 3;
        return uint32_t(row[at + 2]) << 16 | uint32_t(row[at + 1]) << 8 | row[at];
    }
    default: {
        const size_t at = size_t(x) * 4;
        return uint32_t(row[at + 2]) << 16 | uint32_t(row[at + 1]) << 8 | row[at];
    }
    }
}

} // namespace

// Returns false so that callers can write return Fail(__LINE__).
bool KBitmap::Fail(int line) {
    ErrorLogWrite(kBitmapFailed, kModule, line);
    Release();
    return false;
}

// Attach runs before the null check. With a null handle, Take returns false and does not touch
// width_ and height_.
bool KBitmap::Take(quill::DrawObjectHandle bitmap, quill::Ownership ownership) {
    Attach(std::move(bitmap), ownership);
    // The static_cast takes the handle to be a BitmapObject; every caller in this file passes one.
    const auto* object = static_cast<const quill::BitmapObject*>(Handle().get());
    if (!object)
        return false;
    width_ = object->frameworkSize().width;
    height_ = object->frameworkSize().height;
    return true;
}

void KBitmap::Release() {
    KGDIOBJ::Release();
    width_ = 0;
    height_ = 0;
}

bool KBitmap::Create(int width, int height, int planes, int bitsPerPixel,
                     std::span<const uint8_t> bits) {
    // The zero test comes before the range checks, so a call with width -5 and height 0 still
    // succeeds with the borrowed stock bitmap.
    if (width == 0 || height == 0) {
        Take(quill::stockObject(quill::StockObject::DefaultBitmap), quill::Ownership::Borrowed);
        return true;
    }
    const bool supportedDepth = bitsPerPixel == 1 || bitsPerPixel == 24 || bitsPerPixel == 32;
    // Each side must lie in 1..kMaxDimension, with one plane and a supported depth.
    const int largest = quill::BitmapObject::kMaxDimension;
    if (width < 0 || height < 0 || width > largest || height > largest || planes != 1 ||
        !supportedDepth)
        return Fail(__LINE__);
    const size_t stride = rowBytes(width, bitsPerPixel);
    // Empty bits leave the bitmap black. Otherwise the buffer must cover height padded rows, so 3
    // x 2 at 24 bits needs 20 bytes; any bytes past that are ignored.
    if (!bits.empty() && bits.size() < stride * size_t(height))
        return Fail(__LINE__);
    // The second argument is true only for a 1-bit bitmap, which is the monochrome case.
    auto bitmap = quill::BitmapObject::create({width, height}, bitsPerPixel == 1);
    if (!bitmap)
        return Fail(__LINE__);
    if (!bits.empty()) {
        const quill::PixelView& view = bitmap->view();
        for (int y = 0; y < height; ++y) {
            // This subspan stays in range because of the size check above.
            const auto row = bits.subspan(size_t(y) * stride, stride);
            uint32_t* out = view.row(y);
            for (int x = 0; x < width; ++x)
                out[x] = pixelFromBits(row, x, bitsPerPixel);
        }
    }
    return Take(std::move(bitmap), quill::Ownership::Owned);
}

bool KBitmap::CreateCompatible(const KDC& dc, int width, int height) {
    // Every context here draws 32-bit colour, so every compatible bitmap
    // is a colour bitmap, whatever the context holds now. It has the
    // context's device scale, so that what is drawn into it is as sharp as
    // what is drawn into the context.
    const int scale = dc.DeviceScale();
    // Scale 1 and non-positive sizes go through Create. A size of 0 then gives the stock bitmap,
    // and a negative size fails there.
    if (scale == 1 || width <= 0 || height <= 0)
        return Create(width, height, 1, 32);
    // The limit is divided by the scale first, so that width * scale cannot pass kMaxDimension or
    // overflow int.
    const int largest = quill::BitmapObject::kMaxDimension / scale;
    if (width > largest || height > largest)
        return Fail(__LINE__);
    // The object is built with the device-pixel size; Take reads the framework size back from it.
    auto bitmap = quill::BitmapObject::createScaled({width * scale, height * scale}, scale);
    if (!bitmap)
        return Fail(__LINE__);
    return Take(std::move(bitmap), quill::Ownership::Owned);
}

bool KBitmap::LoadResource(std::string_view name) {
    const quill::WindowSystem* system = quill::WindowSystem::current();
    // Without a current window system, the scale-1 version of the image is looked up.
    const quill::ImageResource* image =
        quill::findImageResource(name, system ? system->deviceScale() : 1);
    if (!image)
        return Fail(__LINE__);
    auto bitmap = quill::BitmapObject::createScaled(image->size, image->scale);
    if (!bitmap)
        return Fail(__LINE__);
    const quill::PixelView& view = bitmap->view();
    // Image pixels are stored row after row with no padding, image->size.width pixels per row, and
    // are copied into the view one row at a time.
    for (int y = 0; y < image->size.height; ++y)
        std::copy_n(image->pixels.begin() + ptrdiff_t(y) * image->size.width, image->size.width,
                    view.row(y));
    return Take(std::move(bitmap), quill::Ownership::Owned);
}

bool KBitmap::CreateOver(KDIB& dib) {
    // The wrapper owns the object, but its pixels belong to dib, which must outlive the bitmap's
    // use.
    auto bitmap = quill::BitmapObject::borrow(quill::PixelView::of(dib));
    if (!bitmap)
        return Fail(__LINE__);
    return Take(std::move(bitmap), quill::Ownership::Owned);
}
