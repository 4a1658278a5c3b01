#include "framework/imaging/JpegWriter.h"

#include "framework/imaging/TrueColourImage.h"

// The library's header needs the standard declarations before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <array>
#include <new>
#include <optional>

namespace quill::imaging {

namespace {

// Rendered pictures are full of thin saturated lines and sharp edges on
// black. The library's defaults (quality 75, colour at half resolution) turn
// one-pixel coloured bond lines and labels dull and smeared; quality 90 with
// colour at full resolution keeps them, at about twice the size.
constexpr int kQuality = 90;

struct ErrorManager {
    jpeg_error_mgr library; // first, so the library's pointer converts back
    std::jmp_buf jump;
};

// The library reports errors by calling back and never returning; the jump
// goes to the setjmp in JpegSession::Encode. Messages are dropped: export
// fails silently.
[[noreturn]] void onError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr) {}

// Collects the compressed bytes in a vector, a chunk at a time.
struct VectorDestination {
    jpeg_destination_mgr library; // first, so the library's pointer converts back
    std::vector<uint8_t>* out = nullptr;
    std::array<JOCTET, 16384> chunk{};
};

VectorDestination& destinationOf(j_compress_ptr info) {
    return *reinterpret_cast<VectorDestination*>(info->dest);
}

void startChunk(j_compress_ptr info) {
    VectorDestination& destination = destinationOf(info);
    destination.library.next_output_byte = destination.chunk.data();
    destination.library.free_in_buffer = destination.chunk.size();
}

// Appends the first `used` bytes of the chunk; out of memory ends the
// encoding as an error.
void keepChunk(j_compress_ptr info, size_t used) {
    VectorDestination& destination = destinationOf(info);
    bool stored = true;
    try {
        destination.out->insert(destination.out->end(), destination.chunk.begin(),
                                destination.chunk.begin() + std::ptrdiff_t(used));
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored)
        onError(reinterpret_cast<j_common_ptr>(info));
}

boolean onChunkFull(j_compress_ptr info) {
    keepChunk(info, destinationOf(info).chunk.size());
    startChunk(info);
    return TRUE;
}

void onFinished(j_compress_ptr info) {
    keepChunk(info, destinationOf(info).chunk.size() - destinationOf(info).library.free_in_buffer);
}

// Owns the library's compressor for one file.
class JpegSession {
public:
    JpegSession() = default;
    ~JpegSession() {
        if (created_)
            jpeg_destroy_compress(&info_);
    }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    // Nothing with a destructor may live in this function: an error jumps
    // straight back to its setjmp.
    bool Encode(const ImageView& trueColour, std::vector<uint8_t>& out) {
        info_.err = jpeg_std_error(&errors_.library);
        errors_.library.error_exit = onError;
        errors_.library.output_message = onMessage;
        if (setjmp(errors_.jump))
            return false;
        jpeg_create_compress(&info_);
        created_ = true;

        destination_.out = &out;
        destination_.library.init_destination = startChunk;
        destination_.library.empty_output_buffer = onChunkFull;
        destination_.library.term_destination = onFinished;
        info_.dest = &destination_.library;

        info_.image_width = JDIMENSION(trueColour.width);
        info_.image_height = JDIMENSION(trueColour.height);
        info_.input_components = 3;
        info_.in_color_space = JCS_EXT_BGR; // the picture's byte order
        jpeg_set_defaults(&info_);
        jpeg_set_quality(&info_, kQuality, TRUE);
        for (int component = 0; component < info_.num_components; ++component) {
            info_.comp_info[component].h_samp_factor = 1; // colour at full resolution
            info_.comp_info[component].v_samp_factor = 1;
        }
        jpeg_start_compress(&info_, TRUE);
        for (int y = 0; y < trueColour.height; ++y) {
            // The library only reads the rows it is given.
            JSAMPROW row = const_cast<JSAMPLE*>(trueColour.RowFromTop(y));
            jpeg_write_scanlines(&info_, &row, 1);
        }
        jpeg_finish_compress(&info_);
        return true;
    }

private:
    jpeg_compress_struct info_{};
    ErrorManager errors_{};
    VectorDestination destination_{};
    bool created_ = false;
};

} // namespace

bool writeJpeg(const ImageView& image, std::vector<uint8_t>& out) {
    out.clear();
    std::optional<TrueColourImage> expanded;
    ImageView source = image;
    if (image.HasPalette()) {
        expanded.emplace(TrueColourImage::FromView(image));
        source = expanded->View();
    }
    JpegSession session;
    return session.Encode(source, out);
}

} // namespace quill::imaging
