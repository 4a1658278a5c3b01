/*
 * Finds a label's stamp by the object's place: an entry whose text bytes, font and size match
 * returns its stored stamp, otherwise the painter is asked and StampOf makes its image into a
 * stamp shared by identical images. Entries and stamps are cleared together.
 */
#include "raster/LabelImageMemo.h"

#include "base/KStr.h"

#include <cstring>
#include <string_view>

namespace quill {

void LabelImageMemo::Clear() {
    entries_.clear();
    stamps_.clear();
}

const LabelStamp& LabelImageMemo::Find(size_t place, const KStr& text, int font, int size,
                                       LabelTextPainter& painter) {
    // Added entries start with length 0xFF, so they never match.
    if (place >= entries_.size())
        entries_.resize(place + 1);
    Entry& entry = entries_[place];
    const std::string_view bytes = text.Bytes();
    // No text length can equal 0xFF, since kMostBytes is 22.
    const bool kept = bytes.size() <= kMostBytes;
    if (kept && entry.length == bytes.size() && entry.font == font && entry.size == size &&
        std::memcmp(entry.bytes, bytes.data(), bytes.size()) == 0)
        return *entry.stamp;
    const LabelStamp& stamp = StampOf(painter.LabelText(text, font, size));
    if (kept) {
        entry.length = uint8_t(bytes.size());
        std::memcpy(entry.bytes, bytes.data(), bytes.size());
        entry.font = font;
        entry.size = size;
        entry.stamp = &stamp;
    } else {
        // Marks the entry empty, so its old bytes can no longer match.
        entry.length = 0xFF;
    }
    return stamp;
}

const LabelStamp& LabelImageMemo::StampOf(const LabelImage& image) {
    // The map's operator[] inserts a null pointer for a new image, which is filled on the next
    // line.
    std::unique_ptr<LabelStamp>& stamp =
        stamps_[ImageKey{image.ink, image.inkCount, image.width, image.height}];
    if (!stamp)
        stamp = std::make_unique<LabelStamp>(image);
    return *stamp;
}

} // namespace quill
