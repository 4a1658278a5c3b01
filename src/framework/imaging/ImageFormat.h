#pragma once

namespace quill::imaging {

// The file formats the imaging kit writes.
enum class ImageFormat {
    Bmp,
    Jpeg,
    Png,
    Gif,
    Tiff,
    Ico,
    Tga,
    Pcx,
    Jpeg2000, // a JP2 file: the code stream inside its box container
};

} // namespace quill::imaging
