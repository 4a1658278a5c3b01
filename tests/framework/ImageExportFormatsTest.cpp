/*
 * Checks the export format table and its lookups. Formats are numbered one to nine, matched from a
 * file extension or a path, and turned into the text-type filter string and extension. Zero is
 * used for "no format" throughout.
 */
#include "framework/ImageExportFormats.h"

#include "base/KStr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExportFormats, NumbersOneToNineInTheDialogOrder) {
    std::string extensions;
    // Numbers 0 and 10 are probed too: the joined extensions show that only 1 to 9 have entries,
    // in dialog order.
    for (int number = 0; number <= 10; ++number)
        if (const quill::ExportFormatEntry* entry = quill::exportFormatEntry(number)) {
            EXPECT_EQ(entry->number, number);
            // Each entry's default extension must look up back to its own number.
            EXPECT_EQ(quill::exportFormatOfExtension(entry->defaultExtension), number);
            extensions += entry->defaultExtension;
        }
    EXPECT_EQ(extensions, ".bmp.jpg.png.gif.tif.ico.tga.pcx.jp2");
}

TEST(ExportFormats, ExtensionsMatchExactly) {
    struct Case {
        const char* extension;
        int number;
    };
    // Lookup needs the leading dot and exact lower case: ".JPG", "jpg" and ".jpgx" all give 0.
    // Aliases such as ".dib", ".jpeg" and ".tiff" map to the same number as their main extension.
    for (const Case c :
         {Case{".bmp", 1}, Case{".dib", 1}, Case{".jpg", 2}, Case{".jpeg", 2}, Case{".png", 3},
          Case{".gif", 4}, Case{".tif", 5}, Case{".tiff", 5}, Case{".ico", 6}, Case{".tga", 7},
          Case{".pcx", 8}, Case{".jp2", 9}, Case{".JPG", 0}, Case{"jpg", 0}, Case{".jpgx", 0},
          Case{".", 0}, Case{"", 0}, Case{".j2k", 0}})
        EXPECT_EQ(quill::exportFormatOfExtension(c.extension), c.number) << c.extension;
}

TEST(ExportFormats, PathExtensionIsTheLastDotOfTheFileName) {
    struct Case {
        const char* path;
        const char* extension;
    };
    // Only the file name is searched, so the dot in "folder.d" does not count. A name that is only
    // ".png" counts wholly as the extension, and a trailing dot yields ".".
    for (const Case c : {Case{"/home/a/picture.png", ".png"}, Case{"archive.tar.gz", ".gz"},
                         Case{"/folder.d/name", ""}, Case{"name", ""}, Case{".png", ".png"},
                         Case{"dir/trailing.", "."}, Case{"", ""}})
        EXPECT_EQ(quill::extensionOfPath(c.path), c.extension) << c.path;
    // Unlike exportFormatOfExtension, the path lookup accepts upper case: ".TIFF" gives 5 here.
    EXPECT_EQ(quill::exportFormatOfPath("/x/A.TIFF"), 5);
    EXPECT_EQ(quill::exportFormatOfPath("/x/a.bmpx"), 0);
}

TEST(ExportFormats, TextTypeLookUpsFollowTheTable) {
    KStr filters;
    // The entries are appended in order, each one as "label(*.ext)|*.ext|".
    for (int number = 1; number <= 10; ++number)
        AppendExportFilter(filters, number); // 10 adds nothing
    EXPECT_EQ(filters.ToUtf8(), "Bitmap(*.bmp)|*.bmp|Jpeg(*.jpg)|*.jpg|PNG(*.png)|*.png|"
                                "GIF(*.gif)|*.gif|TIF(*.tif)|*.tif|ICO(*.ico)|*.ico|"
                                "TGA(*.tga)|*.tga|PCX(*.pcx)|*.pcx|Jpeg2000(*.jp2)|*.jp2|");

    // The placeholder shows that a failed lookup clears the output rather than leaving it as it
    // was.
    KStr extension = "kept?";
    EXPECT_TRUE(ExportExtension(9, extension));
    EXPECT_EQ(extension.ToUtf8(), ".jp2");
    EXPECT_FALSE(ExportExtension(0, extension));
    EXPECT_TRUE(extension.IsEmpty());
    EXPECT_FALSE(ExportExtension(10, extension));

    EXPECT_EQ(ExportFormatOfExtension(".tiff"), 5);
    EXPECT_EQ(ExportFormatOfExtension(".TIFF"), 0);
    // A non-ASCII character inside the extension matches nothing.
    EXPECT_EQ(ExportFormatOfExtension(KStr::Utf8(".p\u00F1g")), 0);
}

} // namespace
