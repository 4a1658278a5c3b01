/*
 * Tests for KFile, the buffered reader and writer that uses KFileClass's state flags and handle
 * counter. They cover line reading with LF, CRLF and lone CR, string_view line reads, reads split
 * at one separator byte, end-of-line modes on writing, and buffering modes. Read lines are
 * compared with ExpectedLines, a plain reference splitter. Many buffer sizes are used, so
 * terminators land on every refill boundary. ReadAllLines (copying into a KStr) and ReadAllViews
 * (a string_view) read the same file and must both match the reference. Write tests check the disk
 * at chosen moments to see when buffered bytes are flushed.
 */
#include "base/KFile.h"

#include "FileTestFolder.h"
#include "KStrPrinter.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using quill::test::FileTestFolder;

KStr PathOf(const std::filesystem::path& path) {
    return KStr::Utf8(path.string());
}

// A read line together with its terminator. They are compared as a pair, so a wrong terminator
// fails as surely as wrong text.
struct Line {
    std::string text;
    KLineEnd end;
    friend bool operator==(const Line&, const Line&) = default;
};

// Lets gtest print a Line in failure messages, with the terminator shown as its enum number.
void PrintTo(const Line& line, std::ostream* out) {
    *out << '"' << line.text << "\" end " << int(line.end);
}

// The lines of `bytes` as the reader must cut them, written the plain way.
std::vector<Line> ExpectedLines(std::string_view bytes) {
    std::vector<Line> lines;
    size_t i = 0;
    // Each pass takes text up to the next CR or LF. LF gives Lf, CR followed by LF gives CrLf, a
    // lone CR gives Cr, and the end of the bytes gives None. A final terminator does not start an
    // empty line. For example, "x\r\ry" gives {"x", Cr}, {"", Cr}, {"y", None}.
    while (i < bytes.size()) {
        Line line{"", KLineEnd::None};
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            line.text += bytes[i++];
        if (i < bytes.size() && bytes[i] == '\n') {
            line.end = KLineEnd::Lf;
            ++i;
        } else if (i < bytes.size()) {
            // The size is checked first, so a CR as the very last byte ends with Cr and is not
            // read past the end.
            const bool pair = i + 1 < bytes.size() && bytes[i + 1] == '\n';
            line.end = pair ? KLineEnd::CrLf : KLineEnd::Cr;
            i += pair ? 2 : 1;
        }
        lines.push_back(line);
    }
    return lines;
}

// Reads every line with ReadLineEx until it returns a negative count, keeping each text and
// terminator. The buffer size is set before Open.
std::vector<Line> ReadAllLines(const std::filesystem::path& path, int bufferSize) {
    KFile file;
    file.SetBufferSize(bufferSize);
    std::vector<Line> lines;
    if (!file.Open(PathOf(path), "r"))
        return lines;
    KStr line;
    KLineEnd end = KLineEnd::None;
    while (file.ReadLineEx(line, end) >= 0) {
        EXPECT_EQ(line.Count(), line.Length());
        lines.push_back({std::string(line.Bytes()), end});
    }
    return lines;
}

// Same loop through ReadLineView, which returns false at the end. Each view is copied into a
// std::string at once, so the result does not rely on the view after the next call.
std::vector<Line> ReadAllViews(const std::filesystem::path& path, int bufferSize) {
    KFile file;
    file.SetBufferSize(bufferSize);
    std::vector<Line> lines;
    if (!file.Open(PathOf(path), "r"))
        return lines;
    std::string_view line;
    KLineEnd end = KLineEnd::None;
    while (file.ReadLineView(line, &end))
        lines.push_back({std::string(line), end});
    return lines;
}

// The counts are text lengths without the terminator: 3, 3, 5, 4. The last line has no terminator
// and reports None. After it, ReadLine returns -1, empties the line, sets EndedEarly, and goes on
// returning -1.
TEST(KFileReadLine, FourTerminatorKindsThenEndOfFile) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", "one\rtwo\r\nthree\nfour");
    KFile file;
    ASSERT_TRUE(file.Open(PathOf(path), "r"));
    EXPECT_EQ(file.BufferSize(), KFile::kDefaultBufferSize);
    KStr line;
    KLineEnd end = KLineEnd::None;
    EXPECT_EQ(file.ReadLineEx(line, end), 3);
    EXPECT_EQ(line, KStr("one"));
    EXPECT_EQ(end, KLineEnd::Cr);
    EXPECT_EQ(file.ReadLineEx(line, end), 3);
    EXPECT_EQ(end, KLineEnd::CrLf);
    EXPECT_EQ(file.ReadLineEx(line, end), 5);
    EXPECT_EQ(end, KLineEnd::Lf);
    EXPECT_EQ(file.ReadLineEx(line, end), 4);
    EXPECT_EQ(line, KStr("four"));
    EXPECT_EQ(end, KLineEnd::None);
    EXPECT_EQ(file.ReadLine(line), -1);
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_TRUE(file.HasState(KFileClass::EndedEarly));
    EXPECT_EQ(file.ReadLine(line), -1) << "end of file stays the end";
}

// Terminators at the end of the file: a final LF or CRLF adds no empty line, "\r\r" gives two
// empty lines, and an empty file gives none. A 16-byte buffer holds each case in one block.
TEST(KFileReadLine, EndsOfFile) {
    FileTestFolder folder;
    const struct {
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"\r\r", {"", ""}},
        {"a\r", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        const auto path = folder.Write("f.txt", c.bytes);
        std::vector<std::string> texts;
        for (const Line& line : ReadAllLines(path, 16))
            texts.push_back(line.text);
        EXPECT_EQ(texts, c.lines);
    }
}

TEST(KFileReadLine, CrLfStraddlingTwoRefillsIsOneTerminator) {
    FileTestFolder folder;
    // With a 4-byte buffer the first block ends in the CR, the next starts
    // with its LF.
    const auto path = folder.Write("f.txt", "abc\r\ndef\r");
    const std::vector<Line> expected = {{"abc", KLineEnd::CrLf}, {"def", KLineEnd::Cr}};
    // Both reading paths must join the CR at the end of one block and the LF at the start of the
    // next into one CrLf.
    EXPECT_EQ(ReadAllLines(path, 4), expected);
    EXPECT_EQ(ReadAllViews(path, 4), expected);
}

TEST(KFileReadLine, EveryBufferSizeCutsTheSameLines) {
    FileTestFolder folder;
    const std::string bytes = "one\rtwo\r\nthree\nfour\r\r\n\n\r\n\rlast line\r\n\r";
    const auto path = folder.Write("f.txt", bytes);
    const std::vector<Line> expected = ExpectedLines(bytes);
    // Buffer sizes run from 1, which refills between every byte, to one past the file length,
    // which holds it all. The runs of CR and LF in the text put lone CRs, pairs and empty lines on
    // every boundary.
    for (int size = 1; size <= int(bytes.size()) + 1; ++size) {
        SCOPED_TRACE("buffer size " + std::to_string(size));
        EXPECT_EQ(ReadAllLines(path, size), expected);
        EXPECT_EQ(ReadAllViews(path, size), expected);
    }
}

TEST(KFileReadLine, BinaryGarbageAndNulBytesComeThroughByteForByte) {
    FileTestFolder folder;
    // A fixed seed makes every run produce the same 200000 bytes, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string bytes(200000, '\0');
    // Dense in CR, LF, NUL and ESC so that every boundary case occurs often.
    const char specials[] = {'\r', '\n', '\0', '\x1B'};
    for (char& byte : bytes) {
        // A roll of 0 to 3 picks one of the four specials. A roll of 4 to 15 draws any byte, which
        // can itself be a CR or LF. NUL bytes must come through as line data.
        const unsigned roll = random() % 16;
        byte = roll < 4 ? specials[roll] : char(random() % 256);
    }
    const auto path = folder.Write("garbage.bin", bytes);
    const std::vector<Line> expected = ExpectedLines(bytes);
    for (int size : {1, 2, 3, 7, 4096, KFile::kDefaultBufferSize, 64000}) {
        SCOPED_TRACE("buffer size " + std::to_string(size));
        EXPECT_EQ(ReadAllLines(path, size), expected);
        EXPECT_EQ(ReadAllViews(path, size), expected);
    }
}

// A 10 MiB line is far longer than the 64000-byte buffer, yet ReadLineEx and ReadLineView both
// return it whole. ReadLine then gets the 3 bytes of "end". ToStart rewinds the reader between
// passes.
TEST(KFileReadLine, TenMegabyteLineInOnePiece) {
    FileTestFolder folder;
    const std::string longLine(10 * 1024 * 1024, 'x');
    const auto path = folder.Write("long.txt", longLine + "\r\nend");
    KFile file;
    file.SetBufferSize(64000);
    ASSERT_TRUE(file.Open(PathOf(path), "r"));
    KStr line;
    KLineEnd end = KLineEnd::None;
    EXPECT_EQ(file.ReadLineEx(line, end), int(longLine.size()));
    EXPECT_EQ(end, KLineEnd::CrLf);
    EXPECT_EQ(line.Bytes(), longLine);
    EXPECT_EQ(file.ReadLine(line), 3);
    file.ToStart();
    std::string_view view;
    ASSERT_TRUE(file.ReadLineView(view));
    EXPECT_EQ(view, longLine);
    // A fixed buffer keeps what fits and the reader still moves past the line.
    file.ToStart();
    char small[10];
    KStr fixed{std::span<char>(small)};
    // The fixed 10-byte string returns 8. The next call still reads "end", so the rest of the long
    // line and its CRLF were passed over.
    EXPECT_EQ(file.ReadLine(fixed), 8);
    EXPECT_EQ(file.ReadLine(fixed), 3);
    EXPECT_EQ(fixed.Bytes(), "end");
}

// In "12345\r\n\nxyz", Skip returns 5 for the first line and 0 for the empty one and leaves the
// target alone. A normal read then gets "xyz", and one more Skip reaches the end with -1.
TEST(KFileReadLine, SkipCountsBytesAndStoresNothing) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", "12345\r\n\nxyz");
    KFile file;
    ASSERT_TRUE(file.Open(PathOf(path), "r"));
    KStr line;
    line = "untouched";
    EXPECT_EQ(file.ReadLine(line, KLineRead::Skip), 5);
    EXPECT_EQ(file.ReadLine(line, KLineRead::Skip), 0);
    EXPECT_EQ(line, KStr("untouched"));
    EXPECT_EQ(file.ReadLine(line), 3);
    EXPECT_EQ(file.ReadLine(line, KLineRead::Skip), -1);
}

// 1000 short lines are read into a string reserved to 1000 bytes. Each line fits, so its data
// pointer must never change; ReadLine reuses the block.
TEST(KFileReadLine, ReusedLineStringKeepsItsBlock) {
    FileTestFolder folder;
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += "ATOM      " + std::to_string(i) + "  CA  ALA A   1\n";
    const auto path = folder.Write("f.txt", bytes);
    KFile file;
    ASSERT_TRUE(file.Open(PathOf(path), "r"));
    KStr line;
    line.Reserve(1000);
    const uint8_t* block = line.Data();
    int lines = 0;
    while (file.ReadLine(line) >= 0) {
        ++lines;
        ASSERT_EQ(line.Data(), block) << "line " << lines;
    }
    EXPECT_EQ(lines, 1000);
}

TEST(KFileReadLine, TellAndSeekMeetTheReader) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", "first\nsecond\nthird\n");
    KFile file;
    ASSERT_TRUE(file.Open(PathOf(path), "r"));
    KStr line;
    file.ReadLine(line);
    // Tell gives 6, the 5 letters plus LF the reader has used, whatever the buffer already holds.
    EXPECT_EQ(file.Tell(), 6) << "the position of the next unread line";
    EXPECT_EQ(file.ReadLine(line), 6);
    EXPECT_EQ(line, KStr("second"));
    // Seeking back to 6 reads "second" again, so the seek moves the reader and not only the
    // handle.
    EXPECT_EQ(file.Seek(6, KSeekOrigin::Start), 6);
    EXPECT_EQ(file.ReadLine(line), 6);
    EXPECT_EQ(line, KStr("second"));
    file.ToEnd();
    EXPECT_EQ(file.ReadLine(line), -1);
    file.ToStart();
    // ToStart clears EndedEarly left by the read at the end.
    EXPECT_FALSE(file.HasState(KFileClass::EndedEarly));
    EXPECT_EQ(file.ReadLine(line), 5);
    EXPECT_EQ(line, KStr("first"));
}

// After a failed Open, ReadLine, ReadLineView and ReadLineTo all report end of file.
TEST(KFileReadLine, MissingOrClosedFileGivesEndOfFile) {
    FileTestFolder folder;
    KFile file;
    EXPECT_FALSE(file.Open(PathOf(folder / "missing.pdb"), "r"));
    KStr line;
    EXPECT_EQ(file.ReadLine(line), -1);
    std::string_view view;
    EXPECT_FALSE(file.ReadLineView(view));
    EXPECT_EQ(file.ReadLineTo(line), -1);
}

// ReadLineTo with ';' splits only at that byte, so CR and LF stay inside "b\r\n". Two ';' in a row
// give an empty piece with count 0.
TEST(KFileReadLine, SeparatorDrivenReaderSplitsAtOneByte) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", "a;b\r\n;;c");
    KFile file;
    ASSERT_TRUE(file.Open(PathOf(path), "r"));
    KStr line;
    EXPECT_EQ(file.ReadLineTo(line, KChar(';')), 1);
    EXPECT_EQ(file.ReadLineTo(line, KChar(';')), 3);
    EXPECT_EQ(line.Bytes(), "b\r\n");
    EXPECT_EQ(file.ReadLineTo(line, KChar(';')), 0);
    EXPECT_FALSE(file.HasState(KFileClass::RefillEmpty));
    // The last piece runs into the end of the file.
    EXPECT_EQ(file.ReadLineTo(line, KChar(';')), 1);
    // RefillEmpty becomes set once the last piece "c" runs into the end of the file. ToStart below
    // clears it.
    EXPECT_TRUE(file.HasState(KFileClass::RefillEmpty));
    EXPECT_EQ(file.ReadLineTo(line, KChar(';')), -1);
    file.ToStart();
    EXPECT_FALSE(file.HasState(KFileClass::RefillEmpty));
}

// Closing the write end first lets reads on the read end see end of file instead of blocking. A
// pipe has no position, yet the reader still cuts "x" and "y". Own makes the object close the read
// end.
TEST(KFileReadLine, LinesFromAPipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "x\r\ny\n", 5), 5);
    ::close(ends[1]);
    KFile file;
    ASSERT_TRUE(file.Attach(ends[0], KHandleOwnership::Own));
    KStr line;
    EXPECT_EQ(file.ReadLine(line), 1);
    EXPECT_EQ(file.ReadLine(line), 1);
    EXPECT_EQ(line, KStr("y"));
    EXPECT_EQ(file.ReadLine(line), -1);
}

TEST(KFileEolMode, ModeSetsLengthAndSeparator) {
    KFile file;
    // Before Open the mode is CrLf with length 2, and the buffer size is 0.
    EXPECT_EQ(file.GetEolMode(), EolMode::CrLf);
    EXPECT_EQ(file.EolLength(), 2);
    EXPECT_EQ(file.BufferSize(), 0);
    const struct {
        EolMode mode;
        int length;
        uint32_t separator;
    } cases[] = {{EolMode::None, 2, '\n'}, {EolMode::Cr, 1, '\r'}, {EolMode::Lf, 1, '\n'},
                 {EolMode::CrLf, 2, '\n'}};
    for (const auto& c : cases) {
        file.SetEolMode(c.mode);
        EXPECT_EQ(file.EolLength(), c.length);
        EXPECT_EQ(file.LineSeparator(), KChar(c.separator));
    }
}

// WriteText turns each LF into the mode's terminator, and WriteEol adds one more. With None both
// are dropped, giving "ab".
TEST(KFileWrite, EachLineFeedBecomesTheLineEnd) {
    FileTestFolder folder;
    const struct {
        EolMode mode;
        const char* expected;
    } cases[] = {{EolMode::None, "ab"},
                 {EolMode::Cr, "a\rb\r"},
                 {EolMode::Lf, "a\nb\n"},
                 {EolMode::CrLf, "a\r\nb\r\n"}};
    for (const auto& c : cases) {
        const auto path = folder / "out.txt";
        {
            KFile file;
            file.SetEolMode(c.mode);
            ASSERT_TRUE(file.Open(PathOf(path), "c"));
            EXPECT_EQ(file.WriteText(KStr("a\nb")), 2) << "line ends are not counted";
            file.WriteEol();
        }
        EXPECT_EQ(FileTestFolder::Read(path), c.expected);
    }
}

// With an 8-byte buffer and pieces of 0 to 12 bytes plus CRLF, some writes fit in the buffer and
// others overflow it. WriteLine returns the piece length + 2 in the default CrLf mode. WriteCStr
// returns the file, so << chains onto it.
TEST(KFileWrite, BufferedBlocksOfEverySizeArriveInOrder) {
    FileTestFolder folder;
    const auto path = folder / "out.txt";
    std::string expected;
    {
        KFile file;
        file.SetBufferSize(8);
        ASSERT_TRUE(file.Open(PathOf(path), "c"));
        for (int i = 0; i < 40; ++i) {
            const std::string piece(size_t(i % 13), char('a' + i % 26));
            EXPECT_EQ(file.WriteLine(KStr::Utf8(piece)), int(piece.size()) + 2);
            expected += piece + "\r\n";
        }
        file.WriteCStr("tail") << KStr("!");
        expected += "tail!";
        // Nothing waits when the file is positioned.
        file.Tell();
        EXPECT_EQ(FileTestFolder::Read(path), expected);
        file.WriteCStr("+");
        expected += "+";
    }
    EXPECT_EQ(FileTestFolder::Read(path), expected) << "destruction flushes";
}

// With Read buffering, writes are dropped: WriteLine returns 0 and the file stays empty.
// Unbuffered writes reach the disk at once. With FlushEachLine, bytes up to each line end are
// written at once, so "x\n" is on disk while "y" waits for the destructor.
TEST(KFileWrite, BufferingModeDecidesWhereWritesGo) {
    FileTestFolder folder;
    const auto path = folder / "out.txt";
    {
        KFile readOnly(KFileBuffering::Read);
        ASSERT_TRUE(readOnly.Open(PathOf(path), "c"));
        EXPECT_EQ(readOnly.WriteLine(KStr("lost")), 0);
    }
    EXPECT_EQ(FileTestFolder::Read(path), "");
    {
        KFile straight(KFileBuffering::Unbuffered);
        ASSERT_TRUE(straight.Open(PathOf(path), "c"));
        straight.WriteLine(KStr("now"));
        EXPECT_EQ(FileTestFolder::Read(path), "now\r\n");
    }
    {
        KFile eachLine(KFileBuffering::Write | KFileBuffering::FlushEachLine);
        eachLine.SetEolMode(EolMode::Lf);
        ASSERT_TRUE(eachLine.Open(PathOf(path), "c"));
        eachLine.WriteText(KStr("x\ny"));
        EXPECT_EQ(FileTestFolder::Read(path), "x\n");
    }
    EXPECT_EQ(FileTestFolder::Read(path), "x\ny");
}

// "ac" appends and creates the file if needed. The Lf mode set after Open applies to the next
// write. ToStart then reads both lines back, so the appended "new\n" is in the file before reading
// starts.
TEST(KFileWrite, AppendModeAddsBehindAndReadsBack) {
    FileTestFolder folder;
    const auto path = folder.Write("log.txt", "old\n");
    {
        KFile file;
        ASSERT_TRUE(file.Open(PathOf(path), "ac"));
        file.SetEolMode(EolMode::Lf);
        file.WriteLine(KStr("new"));
        file.ToStart();
        KStr line;
        EXPECT_EQ(file.ReadLine(line), 3);
        EXPECT_EQ(line, KStr("old"));
        EXPECT_EQ(file.ReadLine(line), 3);
        EXPECT_EQ(line, KStr("new"));
    }
    EXPECT_EQ(FileTestFolder::Read(path), "old\nnew\n");
}

} // namespace
