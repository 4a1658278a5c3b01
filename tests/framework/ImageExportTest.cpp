/*
 * Checks saving and encoding pictures. It covers how the format is chosen from a number or an
 * extension, failures that must leave no file, and the exact bitmap bytes written for 32-bit and
 * 16-bit pictures. It also checks that the in-memory output equals the written file.
 */
#include "PictureTools.h"
#include "SyntheticPicture.h"

#include "base/KDIB.h"
#include "base/KStr.h"
#include "framework/ImageExport.h"
#include "framework/ImageExportFormats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using quill::imaging::ImageFormat;
namespace fs = std::filesystem;

// True when the bytes begin with the signature; a buffer shorter than the signature never matches.
bool startsWith(const std::vector<uint8_t>& bytes, std::string_view signature) {
    return bytes.size() >= signature.size() &&
           std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

// Reads count bytes starting at at, least significant byte first. For example, bytes 0x18 0x00
// with count 2 give 24.
uint32_t littleEndianAt(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    // Walks from the highest byte down, shifting the earlier ones up by a byte each step.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + size_t(i)];
    return value;
}

TEST(SaveImageFile, FormatZeroTakesTheFormatFromTheExtensionInAnyLetterCase) {
    struct Case {
        const char* name;
        std::string_view signature;
    };
    const KDIB picture = quill::test::shadedSpheres(40, 30);
    const quill::test::ScratchFolder folder;
    // Each name pairs with the first bytes of its format's files. Signatures with a zero byte are
    // given an explicit length, because a string_view built from a literal would stop at the first
    // zero.
    for (const Case c :
         {Case{"A.TIFF", {"II*\0", 4}}, Case{"b.Jpeg", "\xFF\xD8\xFF"}, Case{"c.PNG", "\x89PNG"},
          Case{"d.dib", "BM"}, Case{"e.Gif", "GIF8"}, Case{"f.jp2", {"\0\0\0\x0CjP  ", 8}}}) {
        const std::string file = folder.File(c.name);
        EXPECT_TRUE(SaveImageFile(picture, KStr::Utf8(file), 0)) << c.name;
        EXPECT_TRUE(startsWith(quill::test::readFile(file), c.signature)) << c.name;
    }
}

TEST(SaveImageFile, NumberDecidesTheFormatWhateverTheExtension) {
    const KDIB picture = quill::test::shadedSpheres(40, 30);
    const quill::test::ScratchFolder folder;
    const std::string file = folder.File("shot.jpeg");
    // Format 4 writes a GIF even though the name ends in ".jpeg".
    ASSERT_TRUE(SaveImageFile(picture, KStr::Utf8(file), 4));
    EXPECT_TRUE(startsWith(quill::test::readFile(file), "GIF8"));
}

TEST(SaveImageFile, UnknownFormatsWriteNothing) {
    struct Case {
        const char* name;
        int number;
    };
    const KDIB picture = quill::test::shadedSpheres(40, 30);
    const quill::test::ScratchFolder folder;
    // A folder named "folder.png" makes "folder.png/name" a path whose last dot is in the folder,
    // not in the file name.
    fs::create_directory(folder.Path() / "folder.png");
    // A known extension does not rescue an out-of-range number: 10 and -1 fail even for "a.png",
    // where 0 would succeed.
    for (const Case c : {Case{"a.bmpx", 0}, Case{"noextension", 0}, Case{"folder.png/name", 0},
                         Case{"a.png", 10}, Case{"a.png", -1}, Case{"trailing.", 0}}) {
        EXPECT_FALSE(SaveImageFile(picture, KStr::Utf8(folder.File(c.name)), c.number)) << c.name;
        // A rejected format must not create even an empty file.
        EXPECT_FALSE(fs::exists(folder.File(c.name))) << c.name;
    }
}

TEST(SaveImageFile, NamesOutsideAsciiReachTheFileSystemAsUtf8) {
    const KDIB picture = quill::test::shadedSpheres(40, 30);
    const quill::test::ScratchFolder folder;
    const std::string file = folder.File("\u5206\u5B50-mol\u00E9cule.PNG");
    ASSERT_TRUE(SaveImageFile(picture, KStr::Utf8(file), 0));
    EXPECT_TRUE(startsWith(quill::test::readFile(file), "\x89PNG"));
}

TEST(SaveImageFile, UnwritablePathsFailAndLeaveNoFile) {
    const KDIB picture = quill::test::shadedSpheres(40, 30);
    const quill::test::ScratchFolder folder;
    const std::string plainFile = folder.File("plain");
    ASSERT_TRUE(quill::saveImageFile(picture, plainFile + ".bmp", 1));
    // In turn: a missing parent folder, a regular file used as a folder, an existing folder as the
    // target, and an empty path.
    for (const std::string& path : {folder.File("missing/a.png"), plainFile + ".bmp/a.png",
                                    folder.Path().string() /* a folder */, std::string()}) {
        EXPECT_FALSE(quill::saveImageFile(picture, path, 3)) << '"' << path << '"';
    }
    // Saving must not create missing parent folders.
    EXPECT_FALSE(fs::exists(folder.File("missing")));
    // The folder given as a target must still be a folder afterwards.
    EXPECT_TRUE(fs::is_directory(folder.Path()));
}

TEST(SaveImageFile, FullDiskFailsAndLeavesTheDeviceAlone) {
    // Writes to /dev/full fail with a full-disk error, which tests failure partway through
    // writing.
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "/dev/full (a device that is always full) is missing";
    const KDIB picture = quill::test::shadedSpheres(300, 200);
    EXPECT_FALSE(quill::saveImageFile(picture, "/dev/full", 1));
    // The target must still be the device afterwards, not a regular file put in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(EncodeImage, ThirtyTwoBitPictureIsEncodedFromA24BitCopyWithPaddedRows) {
    const KDIB picture = quill::test::shadedSpheres(301, 200);
    ASSERT_EQ(picture.BitsPerPixel(), 32);
    std::vector<uint8_t> bitmap;
    ASSERT_TRUE(quill::encodeImage(picture, {}, &bitmap, ImageFormat::Bmp));
    ASSERT_GE(bitmap.size(), 54u);
    // Each row is 3 bytes per pixel, padded to a multiple of 4.
    constexpr uint32_t kStride = 904;              // 301 x 3 = 903, rounded up to whole words
    // These are the BMP header fields: bits per pixel at offset 28, pixel byte count at 34, and
    // file size at 2; 54 bytes of header come first.
    EXPECT_EQ(littleEndianAt(bitmap, 28, 2), 24u); // bits per pixel
    EXPECT_EQ(littleEndianAt(bitmap, 34, 4), kStride * 200);     // pixel bytes
    EXPECT_EQ(littleEndianAt(bitmap, 2, 4), 54 + kStride * 200); // file size
    EXPECT_EQ(bitmap.size(), 54 + kStride * 200);
    // Row y from the top starts (199 - y) rows into the pixels: blue, green,
    // red bytes, then the padding byte.
    for (const int y : {0, 100, 199}) {
        const uint8_t* row = bitmap.data() + 54 + size_t(199 - y) * kStride;
        for (const int x : {0, 150, 300}) {
            // Red is in the low byte of the colour, but the bitmap stores blue first, so the
            // shifts are reversed.
            const uint32_t colour = picture.GetColour(x, y); // 0x00BBGGRR
            EXPECT_EQ(row[3 * x], uint8_t(colour >> 16));
            EXPECT_EQ(row[3 * x + 1], uint8_t(colour >> 8));
            EXPECT_EQ(row[3 * x + 2], uint8_t(colour));
        }
        // Byte 903 is the single padding byte after the last pixel of a row.
        EXPECT_EQ(row[903], 0);
    }
}

TEST(EncodeImage, MemoryOutputHoldsTheBytesOfTheFile) {
    const KDIB picture = quill::test::shadedSpheres(61, 40);
    const quill::test::ScratchFolder folder;
    // Every table entry is encoded to memory and to a file at once, and the two must hold
    // identical bytes.
    for (const quill::ExportFormatEntry& entry : quill::kExportFormats) {
        const std::string file = folder.File("picture" + std::string(entry.defaultExtension));
        std::vector<uint8_t> memory;
        ASSERT_TRUE(quill::encodeImage(picture, file, &memory, entry.kitFormat)) << entry.filter;
        EXPECT_FALSE(memory.empty()) << entry.filter;
        EXPECT_EQ(memory, quill::test::readFile(file)) << entry.filter;
    }
}

TEST(EncodeImage, TextTypePathWritesTheFileAndTheMemoryAlike) {
    const KDIB picture = quill::test::shadedSpheres(61, 40);
    const quill::test::ScratchFolder folder;
    const KStr path = KStr::Utf8(folder.File("a.tga"));
    std::vector<uint8_t> memory;
    ASSERT_TRUE(EncodeImage(picture, &path, &memory, ImageFormat::Tga));
    EXPECT_EQ(memory, quill::test::readFile(path.ToUtf8()));
    std::vector<uint8_t> memoryOnly;
    // A null path encodes only to memory, with the same bytes as before.
    ASSERT_TRUE(EncodeImage(picture, nullptr, &memoryOnly, ImageFormat::Tga));
    EXPECT_EQ(memoryOnly, memory);
    const KStr noName = "";
    // An empty name with no memory output fails.
    EXPECT_FALSE(EncodeImage(picture, &noName, nullptr, ImageFormat::Tga));
}

TEST(EncodeImage, FailureLeavesTheMemoryOutputAsItWas) {
    // A default-constructed picture holds no pixels, so encoding fails.
    const KDIB empty;
    std::vector<uint8_t> memory{1, 2, 3};
    EXPECT_FALSE(quill::encodeImage(empty, {}, &memory, ImageFormat::Png));
    EXPECT_EQ(memory, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(EncodeImage, MemoryIsFilledEvenWhenTheFileCannotBeWritten) {
    const KDIB picture = quill::test::shadedSpheres(20, 10);
    std::vector<uint8_t> memory;
    // The file write fails, yet the memory already holds the encoded PNG.
    EXPECT_FALSE(
        quill::encodeImage(picture, "/nonexistent-folder/a.png", &memory, ImageFormat::Png));
    EXPECT_TRUE(startsWith(memory, "\x89PNG"));
}

TEST(EncodeImage, SixteenBitPictureGoesThroughTrueColour) {
    KDIB picture;
    // A 3 x 2 picture at 16 bits per pixel, so the bitmap rows are 9 bytes padded to 12.
    ASSERT_TRUE(picture.Create(3, 2, 16));
    picture.SetPixel(1, 0, 0x0080F8);
    std::vector<uint8_t> bitmap;
    ASSERT_TRUE(quill::encodeImage(picture, {}, &bitmap, ImageFormat::Bmp));
    EXPECT_EQ(littleEndianAt(bitmap, 28, 2), 24u);
    // Bottom-up storage puts the top row (y = 0) second, 12 bytes after the 54-byte header.
    const uint8_t* topRow = bitmap.data() + 54 + 12; // rows of 12 bytes, bottom row first
    // The expected bytes come from GetColour, not from the value set, because 16-bit storage may
    // not hold that value exactly.
    const uint32_t colour = picture.GetColour(1, 0);
    EXPECT_EQ(topRow[3], uint8_t(colour >> 16));
    EXPECT_EQ(topRow[4], uint8_t(colour >> 8));
    EXPECT_EQ(topRow[5], uint8_t(colour));
}

} // namespace
