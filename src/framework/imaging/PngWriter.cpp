#include "framework/imaging/PngWriter.h"

#include <png.h>

#include <array>
#include <new>

namespace quill::imaging {

namespace {

// The library reports errors by calling back and never returning; the jump
// goes to the setjmp in PngSession::Encode. Messages are dropped: export
// fails silently.
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored)
        png_error(png, "out of memory");
}

void onFlush(png_structp) {}

// Owns the library's write and info structures for one file.
class PngSession {
public:
    PngSession()
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~PngSession() { png_destroy_write_struct(&png_, &info_); }
    PngSession(const PngSession&) = delete;
    PngSession& operator=(const PngSession&) = delete;

    // Nothing with a destructor may live in this function: an error jumps
    // straight back to its setjmp.
    bool Encode(const ImageView& image, std::vector<uint8_t>& out) {
        if (png_ == nullptr || info_ == nullptr)
            return false;
        if (setjmp(png_jmpbuf(png_)))
            return false;
        png_set_write_fn(png_, &out, onWrite, onFlush);
        const bool palette = image.HasPalette();
        png_set_IHDR(png_, info_, png_uint_32(image.width), png_uint_32(image.height),
                     palette ? image.bitsPerPixel : 8,
                     palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (palette)
            SetPalette(image);
        png_write_info(png_, info_);
        if (!palette)
            png_set_bgr(png_); // the picture's pixels are blue, green, red
        // Palette rows are packed high bits first, as the picture holds them.
        for (int y = 0; y < image.height; ++y)
            png_write_row(png_, image.RowFromTop(y));
        png_write_end(png_, info_);
        return true;
    }

private:
    void SetPalette(const ImageView& image) {
        std::array<png_color, 256> colours{};
        for (int i = 0; i < image.PaletteSize(); ++i) {
            const PaletteEntry entry = image.Colour(i);
            colours[size_t(i)] = png_color{entry.red, entry.green, entry.blue};
        }
        png_set_PLTE(png_, info_, colours.data(), image.PaletteSize());
    }

    png_structp png_;
    png_infop info_;
};

} // namespace

bool writePng(const ImageView& image, std::vector<uint8_t>& out) {
    out.clear();
    PngSession session;
    return session.Encode(image, out);
}

} // namespace quill::imaging
