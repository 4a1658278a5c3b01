/*
 * Encodes a picture losslessly as a JP2 file through OpenJPEG. writeJp2 expands palette pictures
 * to true colour, and planesOf copies the pixels into three 8-bit planes. losslessEncoder
 * configures a reversible single-layer encoder, and streamInto sends the output into a MemoryFile
 * over the caller's vector. The image, codec and stream are released by unique_ptr deleters.
 */
#include "framework/imaging/Jp2Writer.h"

#include "framework/imaging/TrueColourImage.h"

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace quill::imaging {

namespace {

// Wavelet levels: the library's default of 6 resolutions, fewer for tiny
// pictures, which cannot be halved that often.
constexpr int kDefaultResolutions = 6;

// A growable file in memory; the container's box lengths are patched by
// seeking back.
struct MemoryFile {
    std::vector<uint8_t>* bytes;
    size_t position = 0;
};

OPJ_SIZE_T onWrite(void* buffer, OPJ_SIZE_T size, void* user) {
    auto& file = *static_cast<MemoryFile*>(user);
    try {
        // The vector grows only when a write runs past its end; a write after a backward seek
        // overwrites bytes in place, and returning -1 reports the failure to the library.
        if (file.position + size > file.bytes->size())
            file.bytes->resize(file.position + size);
    } catch (const std::bad_alloc&) {
        return OPJ_SIZE_T(-1);
    }
    std::memcpy(file.bytes->data() + file.position, buffer, size);
    file.position += size;
    return size;
}

OPJ_OFF_T onSkip(OPJ_OFF_T count, void* user) {
    auto& file = *static_cast<MemoryFile*>(user);
    // A backward skip past the start is refused; a forward skip only moves the position, and the
    // next write's resize fills the gap with zeros.
    if (count < 0 && size_t(-count) > file.position)
        return -1;
    file.position = size_t(OPJ_OFF_T(file.position) + count);
    return count;
}

OPJ_BOOL onSeek(OPJ_OFF_T position, void* user) {
    if (position < 0)
        return OPJ_FALSE;
    static_cast<MemoryFile*>(user)->position = size_t(position);
    return OPJ_TRUE;
}

// Messages are dropped: export fails silently.
void onMessage(const char*, void*) {}

int resolutionsFor(int width, int height) {
    int resolutions = 1;
    // Adds levels while the smaller side, halved that many times, is still at least 1 pixel: a 20
    // × 5 picture gives 3 (5>>1 is 2, 5>>2 is 1, 5>>3 is 0), and a 64 × 64 one stops at the cap of
    // 6.
    while (resolutions < kDefaultResolutions && (std::min(width, height) >> resolutions) > 0)
        ++resolutions;
    return resolutions;
}

struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};
using ImagePointer = std::unique_ptr<opj_image_t, ImageDeleter>;
using CodecPointer = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPointer = std::unique_ptr<opj_stream_t, StreamDeleter>;

// The picture as three 8-bit planes, red, green and blue, top row first.
ImagePointer planesOf(const ImageView& trueColour) {
    std::array<opj_image_cmptparm_t, 3> planes{};
    for (opj_image_cmptparm_t& plane : planes) {
        plane.dx = plane.dy = 1;
        plane.w = OPJ_UINT32(trueColour.width);
        plane.h = OPJ_UINT32(trueColour.height);
        plane.prec = 8;
        plane.sgnd = 0;
    }
    ImagePointer image(opj_image_create(3, planes.data(), OPJ_CLRSPC_SRGB));
    if (!image)
        return nullptr;
    image->x0 = image->y0 = 0;
    image->x1 = OPJ_UINT32(trueColour.width);
    image->y1 = OPJ_UINT32(trueColour.height);
    for (int channel = 0; channel < 3; ++channel)
        if (image->comps[channel].data == nullptr)
            return nullptr;
    for (int y = 0; y < trueColour.height; ++y) {
        const uint8_t* row = trueColour.RowFromTop(y);
        const size_t start = size_t(y) * size_t(trueColour.width);
        for (int x = 0; x < trueColour.width; ++x)
            for (int channel = 0; channel < 3; ++channel) // blue, green, red bytes
                image->comps[2 - channel].data[start + size_t(x)] = row[3 * x + channel];
    }
    return image;
}

CodecPointer losslessEncoder(opj_image_t* image, int width, int height) {
    CodecPointer codec(opj_create_compress(OPJ_CODEC_JP2));
    if (!codec)
        return nullptr;
    opj_set_info_handler(codec.get(), onMessage, nullptr);
    opj_set_warning_handler(codec.get(), onMessage, nullptr);
    opj_set_error_handler(codec.get(), onMessage, nullptr);
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0; // no rate: lossless
    // Distortion allocation with a zero rate keeps every coefficient in the one layer, and
    // irreversible 0 selects the reversible 5/3 wavelet, so nothing is lost.
    parameters.cp_disto_alloc = 1;
    parameters.irreversible = 0;
    parameters.tcp_mct = 1; // the reversible colour transform
    parameters.numresolution = resolutionsFor(width, height);
    if (!opj_setup_encoder(codec.get(), &parameters, image))
        return nullptr;
    return codec;
}

StreamPointer streamInto(MemoryFile& file) {
    StreamPointer stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream)
        return nullptr;
    opj_stream_set_write_function(stream.get(), onWrite);
    opj_stream_set_skip_function(stream.get(), onSkip);
    opj_stream_set_seek_function(stream.get(), onSeek);
    // The stream keeps a raw pointer to file with no free function, so file must outlive the
    // stream.
    opj_stream_set_user_data(stream.get(), &file, nullptr);
    return stream;
}

} // namespace

bool writeJp2(const ImageView& image, std::vector<uint8_t>& out) {
    out.clear();
    // expanded owns the true-colour copy for palette pictures; source views into it, so it must
    // stay alive until encoding ends.
    std::optional<TrueColourImage> expanded;
    ImageView source = image;
    if (image.HasPalette()) {
        expanded.emplace(TrueColourImage::FromView(image));
        source = expanded->View();
    }
    const ImagePointer planes = planesOf(source);
    if (!planes)
        return false;
    const CodecPointer codec = losslessEncoder(planes.get(), source.width, source.height);
    // file is declared before stream, so it is destroyed after it; out receives every byte the
    // library writes.
    MemoryFile file{&out};
    const StreamPointer stream = streamInto(file);
    if (!codec || !stream)
        return false;
    // The three calls must run in this order; short-circuiting stops at the first failure, and out
    // may then hold a partial file.
    return opj_start_compress(codec.get(), planes.get(), stream.get()) &&
           opj_encode(codec.get(), stream.get()) && opj_end_compress(codec.get(), stream.get());
}

} // namespace quill::imaging
