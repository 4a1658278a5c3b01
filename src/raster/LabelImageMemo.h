#pragma once

#include "raster/LabelStamp.h"
#include "raster/LabelTextPainter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class KStr;

namespace quill {

// The label images of a scene's objects from the frames before, by the
// object's place in the scene: a label whose text, face and size are as they
// were takes its image from here instead of asking the painter again (which
// would look the text up in its own cache). Each image the painter gives is
// made into a stamp once. Images stay valid as long as their painter, so the
// memo is cleared whenever the painter changes.
class LabelImageMemo {
public:
    void Clear();

    // The stamp of `text` for the object at `place`, from the memo or from
    // the painter; it stays valid until the memo is cleared.
    const LabelStamp& Find(size_t place, const KStr& text, int font, int size,
                           LabelTextPainter& painter);

private:
    // Texts up to this many bytes are kept; longer ones are always asked for.
    static constexpr size_t kMostBytes = 22;

    struct Entry {
        uint8_t length = 0xFF; // 0xFF: nothing kept
        char bytes[kMostBytes] = {};
        int32_t font = 0;
        int32_t size = 0;
        const LabelStamp* stamp = nullptr;
    };
    const LabelStamp& StampOf(const LabelImage& image);

    std::vector<Entry> entries_;
    // One stamp for each image the painter gave, found by what the image is.
    using ImageKey = std::tuple<const LabelInk*, int, int, int>;
    std::map<ImageKey, std::unique_ptr<LabelStamp>> stamps_;
};

} // namespace quill
