/*
 * Encodes an ImageView as a deflate-compressed TIFF into a byte vector through libtiff's
 * client-open interface, over a file kept in memory. writeTiff clears the output and opens the
 * library on a MemoryFile that points at it. It sets the tags in setFields, then passes rows top
 * first to TIFFWriteScanline after fillRow puts each one in file order. The callbacks read, write
 * and seek through the MemoryFile's one position and grow the vector as the library writes.
 * Library messages are swallowed, so a failure shows only as a false return.
 */
#include "framework/imaging/TiffWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace quill::imaging {

namespace {

// A growable file in memory: the library seeks back to patch offsets, so a
// plain append is not enough.
struct MemoryFile {
    // The caller's output vector; the file only points at it, and onClose leaves it alone.
    std::vector<uint8_t>* bytes;
    // Shared by reads, writes and seeks; it may stand past the end after a seek.
    uint64_t position = 0;
};

// The handle is the MemoryFile address that TiffHandle passes to TIFFClientOpenExt.
MemoryFile& fileOf(thandle_t handle) {
    return *static_cast<MemoryFile*>(handle);
}

tmsize_t onRead(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile& file = fileOf(handle);
    if (size <= 0 || file.position >= file.bytes->size())
        return 0;
    // Reads stop at the end of the bytes, so a short count tells the library it has reached the
    // end of the file.
    const size_t count = std::min(size_t(size), size_t(file.bytes->size() - file.position));
    std::memcpy(buffer, file.bytes->data() + file.position, count);
    file.position += count;
    return tmsize_t(count);
}

tmsize_t onWrite(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile& file = fileOf(handle);
    if (size <= 0)
        return 0;
    // A write may overwrite earlier bytes after a seek back, or extend the file. For example, 4
    // bytes at position 10 of a 12-byte file make it 14 bytes long.
    const uint64_t end = file.position + uint64_t(size);
    try {
        // Growing value-initialises any gap left by a seek past the end, so it reads back as
        // zeros.
        if (end > file.bytes->size())
            file.bytes->resize(size_t(end));
    } catch (const std::bad_alloc&) {
        // The library treats -1 as a failed write, so running out of memory ends the export
        // instead of throwing through C code.
        return -1;
    }
    std::memcpy(file.bytes->data() + file.position, buffer, size_t(size));
    file.position = end;
    return size;
}

toff_t onSeek(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& file = fileOf(handle);
    switch (whence) {
    case SEEK_SET:
        file.position = offset;
        break;
    case SEEK_CUR:
        file.position += offset;
        break;
    case SEEK_END:
        // Offsets count from the current size, which already includes everything written so far.
        file.position = file.bytes->size() + offset;
        break;
    default:
        return toff_t(-1);
    }
    return file.position;
}

// There is nothing to release; the vector belongs to the caller.
int onClose(thandle_t) {
    return 0;
}

toff_t onSize(thandle_t handle) {
    return fileOf(handle).bytes->size();
}

int onMap(thandle_t, void**, toff_t*) {
    return 0; // not mapped: the library reads through onRead
}

void onUnmap(thandle_t, void*, toff_t) {}

// Messages are dropped (export fails silently); returning 1 keeps the
// library's process-wide handlers from printing them.
int onMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

class TiffOptions {
public:
    // When allocation fails, Get() returns null and writeTiff gives up before opening.
    TiffOptions() : options_(TIFFOpenOptionsAlloc()) {
        if (options_ == nullptr)
            return;
        TIFFOpenOptionsSetErrorHandlerExtR(options_, onMessage, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options_, onMessage, nullptr);
    }
    ~TiffOptions() { TIFFOpenOptionsFree(options_); }
    TiffOptions(const TiffOptions&) = delete;
    TiffOptions& operator=(const TiffOptions&) = delete;
    [[nodiscard]] TIFFOpenOptions* Get() const { return options_; }

private:
    TIFFOpenOptions* options_;
};

class TiffHandle {
public:
    // The file must outlive the handle, because closing still goes through the callbacks.
    TiffHandle(MemoryFile& file, const TiffOptions& options)
        : tiff_(TIFFClientOpenExt("picture", "w", &file, onRead, onWrite, onSeek, onClose, onSize,
                                  onMap, onUnmap, options.Get())) {}
    ~TiffHandle() {
        if (tiff_ != nullptr)
            TIFFClose(tiff_);
    }
    TiffHandle(const TiffHandle&) = delete;
    TiffHandle& operator=(const TiffHandle&) = delete;
    [[nodiscard]] TIFF* Get() const { return tiff_; }

private:
    TIFF* tiff_;
};

bool setFields(TIFF* tiff, const ImageView& image) {
    const bool palette = image.HasPalette();
    // The && chain stops at the first tag the library rejects. The strip size comes last because
    // the library works it out from the width, depth and samples set before it.
    bool ok =
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(image.width)) &&
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(image.height)) &&
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, palette ? image.bitsPerPixel : 8) &&
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, palette ? 1 : 3) &&
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB) &&
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    // The predictor works on whole samples only.
    if (ok && (!palette || image.bitsPerPixel == 8))
        ok = TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (ok && palette) {
        std::vector<uint16_t> red, green, blue;
        // One 16-bit red, green and blue entry per palette colour, in index order.
        for (int i = 0; i < image.PaletteSize(); ++i) {
            // Colour-map entries are 16-bit: 255 becomes 65535.
            const PaletteEntry colour = image.Colour(i);
            red.push_back(uint16_t(colour.red * 257));
            green.push_back(uint16_t(colour.green * 257));
            blue.push_back(uint16_t(colour.blue * 257));
        }
        ok = TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    return ok;
}

// One row as the file stores it: RGB samples, or indices packed high bits
// first as the picture holds them.
void fillRow(const ImageView& image, int y, std::vector<uint8_t>& row) {
    const uint8_t* from = image.RowFromTop(y);
    if (image.HasPalette()) {
        std::copy_n(from, row.size(), row.begin());
        return;
    }
    // The picture holds each pixel blue first, and TIFF RGB wants red first, so the first and
    // third bytes are swapped.
    for (int x = 0; x < image.width; ++x) {
        row[3 * size_t(x)] = from[3 * x + 2];
        row[3 * size_t(x) + 1] = from[3 * x + 1];
        row[3 * size_t(x) + 2] = from[3 * x];
    }
}

} // namespace

bool writeTiff(const ImageView& image, std::vector<uint8_t>& out) {
    // Clearing first means a failed export leaves no bytes from an earlier picture in front of the
    // new ones.
    out.clear();
    MemoryFile file{&out};
    // Declared after the file and before the handle, so the handle is destroyed first, while both
    // are still alive.
    const TiffOptions options;
    if (options.Get() == nullptr)
        return false;
    const TiffHandle tiff(file, options);
    if (tiff.Get() == nullptr || !setFields(tiff.Get(), image))
        return false;
    // The row is a scratch copy: the library applies the predictor in place.
    std::vector<uint8_t> row(
        size_t((int64_t(image.width) * (image.HasPalette() ? image.bitsPerPixel : 24) + 7) / 8));
    // The row size comes from the width and depth, rounded up to whole bytes. For example, 10
    // pixels at 4 bits need 5 bytes, and 10 pixels at 24 bits need 30.
    for (int y = 0; y < image.height; ++y) {
        fillRow(image, y, row);
        if (TIFFWriteScanline(tiff.Get(), row.data(), uint32_t(y), 0) < 0)
            return false;
    }
    // Success needs both every row written and a flush that returns 1.
    return TIFFFlush(tiff.Get()) == 1;
}

} // namespace quill::imaging
