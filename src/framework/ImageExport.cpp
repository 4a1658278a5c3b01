/*
 * Turns a KDIB into encoded bytes through the imaging kit and writes them to a file, a buffer or
 * both. KitPicture adapts the picture: a depth the kit does not take goes through a 24-bit copy,
 * and the colour table is turned into the kit's palette entries. encodeImage builds the view,
 * encodes it and then delivers the bytes. saveImageFile first resolves a format number, or the
 * path's extension, to a table entry. The KStr entry points convert paths to UTF-8.
 */
#include "framework/ImageExport.h"

#include "base/KDIB.h"
#include "base/KStr.h"
#include "framework/ImageExportFormats.h"
#include "framework/imaging/FileOutput.h"
#include "framework/imaging/ImageEncoder.h"
#include "framework/imaging/ImageView.h"

#include <optional>
#include <string>

namespace quill {

namespace {

// The kit takes 24-bit pixels and 1, 4 or 8-bit palette pictures.
bool kitTakesDepth(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24;
}

// What the kit is handed: a view of the picture, or of its 24-bit copy,
// with the palette in the kit's form.
class KitPicture {
public:
    // On an invalid picture, or a failed 24-bit copy, view_ stays empty and encodeImage returns
    // false.
    explicit KitPicture(const KDIB& image) {
        if (!image.IsValid())
            return;
        const KDIB* source = &image;
        if (!kitTakesDepth(image.BitsPerPixel())) {
            if (!trueColourCopy_.Create(image.Width(), image.Height(), 24))
                return;
            trueColourCopy_.CopyFrom(0, 0, image);
            source = &trueColourCopy_;
        }
        for (const KRgbQuad& entry : source->ColourTable())
            palette_.push_back({entry.blue, entry.green, entry.red, 0});
        view_ = imaging::ImageView{source->Width(), source->Height(), source->BitsPerPixel(),
                                   source->Pixels(), palette_};
    }
    // Copying is deleted because view_ is built from this object's own copy and palette.
    KitPicture(const KitPicture&) = delete;
    KitPicture& operator=(const KitPicture&) = delete;

    [[nodiscard]] const std::optional<imaging::ImageView>& View() const { return view_; }

private:
    KDIB trueColourCopy_;
    std::vector<imaging::PaletteEntry> palette_;
    std::optional<imaging::ImageView> view_;
};

} // namespace

bool encodeImage(const KDIB& image, std::string_view utf8Path, std::vector<uint8_t>* memoryOutput,
                 imaging::ImageFormat format) {
    const KitPicture picture(image);
    if (!picture.View())
        return false;
    std::optional<std::vector<uint8_t>> encoded = imaging::encodePicture(*picture.View(), format);
    if (!encoded)
        return false;
    bool done = true;
    // An empty path means no file is wanted, so done stays true.
    if (!utf8Path.empty())
        done = imaging::writeWholeFile(std::string(utf8Path), *encoded);
    // The bytes move out only after the file write, which still needs them; the buffer is filled
    // even if that write failed.
    if (memoryOutput != nullptr)
        *memoryOutput = std::move(*encoded);
    return done;
}

bool saveImageFile(const KDIB& image, std::string_view utf8Path, int number) {
    // Without this, an empty path would be read as no file and succeed without writing.
    if (utf8Path.empty())
        return false; // encodeImage would take it for "no file"
    // For "a/b.PNG" this gives 3; an unknown extension gives 0, which exportFormatEntry turns into
    // null and so false.
    if (number == 0)
        number = exportFormatOfPath(utf8Path);
    const ExportFormatEntry* entry = exportFormatEntry(number);
    if (entry == nullptr)
        return false;
    return encodeImage(image, utf8Path, nullptr, entry->kitFormat);
}

} // namespace quill

bool SaveImageFile(const KDIB& image, const KStr& path, int number) {
    return quill::saveImageFile(image, path.ToUtf8(), number);
}

bool EncodeImage(const KDIB& image, const KStr* path, std::vector<uint8_t>* memoryOutput,
                 quill::imaging::ImageFormat kitFormat) {
    // A null path becomes an empty name, which encodeImage reads as no file.
    const std::string utf8Path = path != nullptr ? path->ToUtf8() : std::string();
    const bool encoded = quill::encodeImage(image, utf8Path, memoryOutput, kitFormat);
    // An empty name means no file for encodeImage; here a file was asked for.
    return encoded && (path == nullptr || !utf8Path.empty());
}
