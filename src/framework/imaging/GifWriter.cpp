/*
 * Encodes a one-frame GIF into a byte vector using giflib. writeGif turns the image into indices
 * and a palette (copied from a palette picture or built by quantize), wraps the palette in a
 * library colour map, then opens an encoder whose write callback appends to out. It writes the
 * screen descriptor, the image descriptor and each row, and closing the encoder writes the
 * trailer. Both wrappers free their library objects on every early return.
 */
#include "framework/imaging/GifWriter.h"

#include <gif_lib.h>

#include <new>

namespace quill::imaging {

namespace {

constexpr int kLargestSide = 65535;

int onWrite(GifFileType* gif, const GifByteType* data, int length) {
    // UserData is the vector that GifEncoder passed to EGifOpen.
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0; // a short write: the library gives up
    }
    return length;
}

class GifColourMap {
public:
    explicit GifColourMap(const std::vector<PaletteEntry>& palette) {
        // The format's colour tables hold a power of two entries.
        const int size = 1 << GifBitSize(int(palette.size()));
        std::vector<GifColorType> colours(size_t(size), GifColorType{0, 0, 0});
        for (size_t i = 0; i < palette.size(); ++i)
            colours[i] = GifColorType{palette[i].red, palette[i].green, palette[i].blue};
        map_ = GifMakeMapObject(size, colours.data());
    }
    ~GifColourMap() { GifFreeMapObject(map_); }
    GifColourMap(const GifColourMap&) = delete;
    GifColourMap& operator=(const GifColourMap&) = delete;
    [[nodiscard]] ColorMapObject* Get() const { return map_; }

private:
    ColorMapObject* map_ = nullptr;
};

// The encoder; closing it writes the trailer, so the result of Close
// decides whether the file is complete.
class GifEncoder {
public:
    explicit GifEncoder(std::vector<uint8_t>& out) {
        int error = 0;
        gif_ = EGifOpen(&out, onWrite, &error);
    }
    // Closes on early returns; Close clears gif_, so after a successful Close the destructor does
    // nothing.
    ~GifEncoder() { Close(); }
    GifEncoder(const GifEncoder&) = delete;
    GifEncoder& operator=(const GifEncoder&) = delete;

    [[nodiscard]] GifFileType* Get() const { return gif_; }
    bool Close() {
        if (gif_ == nullptr)
            return false;
        int error = 0;
        const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
        gif_ = nullptr;
        return closed;
    }

private:
    GifFileType* gif_ = nullptr;
};

IndexedImage indicesOf(const ImageView& image) {
    if (!image.HasPalette())
        return quantize(image, 256, kGifDithering);
    IndexedImage result{image.width, image.height, {}, {}};
    for (int i = 0; i < image.PaletteSize(); ++i)
        result.palette.push_back(image.Colour(i));
    result.indices.reserve(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.RowFromTop(y);
        for (int x = 0; x < image.width; ++x)
            result.indices.push_back(image.IndexAt(row, x));
    }
    return result;
}

} // namespace

bool writeGif(const ImageView& image, std::vector<uint8_t>& out) {
    // GIF stores each side in a 16-bit field.
    if (image.width > kLargestSide || image.height > kLargestSide)
        return false;
    // On a later failure out may keep a partial stream.
    out.clear();
    IndexedImage indexed = indicesOf(image);
    const GifColourMap colourMap(indexed.palette);
    if (colourMap.Get() == nullptr)
        return false;
    GifEncoder encoder(out);
    GifFileType* gif = encoder.Get();
    if (gif == nullptr)
        return false;
    constexpr int kColourResolution = 8;
    // The colour map goes in as the global table with background index 0; the image descriptor has
    // no local table and is not interlaced.
    if (EGifPutScreenDesc(gif, image.width, image.height, kColourResolution, 0, colourMap.Get()) !=
            GIF_OK ||
        EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) != GIF_OK)
        return false;
    for (int y = 0; y < image.height; ++y) {
        // The library masks the row in place; the indices are ours to spare.
        GifPixelType* row = indexed.indices.data() + size_t(y) * size_t(image.width);
        if (EGifPutLine(gif, row, image.width) != GIF_OK)
            return false;
    }
    // Only a successful close, which writes the trailer, counts as a complete file.
    return encoder.Close();
}

} // namespace quill::imaging
