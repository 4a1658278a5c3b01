/*
 * Tests for KFileClass, the handle-level file object. They cover how mode and share texts are
 * parsed into an open request, opening with create, truncate and append, and how owned and
 * borrowed handles are counted. They also cover raw read, write and seek with the Failed and
 * EndedEarly flags. Each test creates files in a FileTestFolder, runs the object through a fixed
 * sequence of calls, and checks both the return values and the bytes on disk through
 * FileTestFolder::Read. OpenHandleCount is a static counter, so tests compare it with a value
 * taken at their start rather than with zero.
 */
#include "base/KFileClass.h"

#include "FileTestFolder.h"
#include "base/KFile.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using quill::test::FileTestFolder;

// Turns a filesystem path into the UTF-8 KStr that Open takes.
KStr PathOf(const std::filesystem::path& path) {
    return KStr::Utf8(path.string());
}

// One row of the parse table: the two input texts, then the read, write and create flags, open
// kind and share that the request must hold.
struct ParseCase {
    const char* mode;
    const char* share;
    bool read;
    bool write;
    bool create;
    KFileOpenKind kind;
    KFileShare expectedShare;
};

TEST(KFileOpenRequest, ReadsModeAndShareTexts) {
    // Traced from the rows: null or empty texts give a read-only plain open with no sharing. "wc"
    // sets write and create but not read. A lone "c" gives read, write and create with
    // CreateAlways. "a" gives read and write with Append. Letters are matched in either case, so
    // "RWC" and "aC" count fully. An unknown letter such as "x" is passed over. Both "rw" and "wr"
    // as share texts give Write.
    const ParseCase cases[] = {
        {nullptr, nullptr, true, false, false, KFileOpenKind::Plain, KFileShare::None},
        {"r", "r", true, false, false, KFileOpenKind::Plain, KFileShare::Read},
        {"wc", "r", false, true, true, KFileOpenKind::Plain, KFileShare::Read},
        {"RWC", "w", true, true, true, KFileOpenKind::Plain, KFileShare::Write},
        // Only the first three letters count.
        {"wrxc", "", true, true, false, KFileOpenKind::Plain, KFileShare::None},
        {"c", "rw", true, true, true, KFileOpenKind::CreateAlways, KFileShare::Write},
        {"a", "wr", true, true, false, KFileOpenKind::Append, KFileShare::Write},
        {"aC", nullptr, true, true, true, KFileOpenKind::Append, KFileShare::None},
        {"x", "xr", true, false, false, KFileOpenKind::Plain, KFileShare::Read},
        // The share text's third letter is not read.
        {"", "xxw", true, false, false, KFileOpenKind::Plain, KFileShare::None},
    };
    for (const ParseCase& c : cases) {
        const KFileOpenRequest request = KFileOpenRequest::Parse(c.mode, c.share);
        // A null char* cannot build a std::string, so null rows are traced as "(null)".
        SCOPED_TRACE(std::string("mode ") + (c.mode ? c.mode : "(null)"));
        EXPECT_EQ(request.read, c.read);
        EXPECT_EQ(request.write, c.write);
        EXPECT_EQ(request.create, c.create);
        EXPECT_EQ(request.kind, c.kind);
        EXPECT_EQ(request.share, c.expectedShare);
    }
}

// A default object holds no handle, yet it starts with OwnsHandle, Positionable and Sized already
// set.
TEST(KFileClassOpen, FreshObjectState) {
    KFileClass file;
    EXPECT_EQ(file.State(), KFileClass::OwnsHandle | KFileClass::Positionable | KFileClass::Sized);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetHandle(), KFileClass::kNoHandle);
}

// The file is opened twice with "wc". The first open creates it and writes "abc". The second open
// must start at position 0 with size 3, and writing "X" there gives "Xbc", so "wc" neither
// truncates nor appends.
TEST(KFileClassOpen, WriteCreateOpensWithoutTruncating) {
    FileTestFolder folder;
    const auto missing = folder / "new.txt";
    {
        KFileClass file;
        ASSERT_TRUE(file.Open(PathOf(missing), "wc", "r"));
        EXPECT_EQ(file.ShareMode(), KFileShare::Read);
        EXPECT_EQ(file.Write("abc", 3), 3);
        // Opened for writing only: reading fails at the system.
        char byte = 0;
        EXPECT_EQ(file.Read(&byte, 1), -1);
        // The refused read sets Failed and keeps the system's error number, EBADF, as LastError.
        EXPECT_TRUE(file.HasState(KFileClass::Failed));
        EXPECT_EQ(file.LastError(), uint32_t(EBADF));
    }
    {
        KFileClass file;
        ASSERT_TRUE(file.Open(PathOf(missing), "wc", "r"));
        EXPECT_EQ(file.Tell(), 0);
        EXPECT_EQ(file.GetSize(), 3);
        EXPECT_EQ(file.Write("X", 1), 1);
    }
    EXPECT_EQ(FileTestFolder::Read(missing), "Xbc");
}

TEST(KFileClassOpen, CreateAlwaysTruncatesAndAppendGoesToTheEnd) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", "hello");
    {
        KFileClass file;
        ASSERT_TRUE(file.Open(PathOf(path), "a", nullptr));
        EXPECT_EQ(file.Tell(), 5);
        EXPECT_EQ(file.Write("!", 1), 1);
        // Even after going back, appended bytes land at the end.
        EXPECT_EQ(file.Seek(0, KSeekOrigin::Start), 0);
        EXPECT_EQ(file.Write("?", 1), 1);
    }
    // "hello" + "!" + "?": the seek to 0 did not move the write point, so both bytes were
    // appended.
    EXPECT_EQ(FileTestFolder::Read(path), "hello!?");
    {
        KFileClass file;
        // "c" without a write letter still cuts the existing file to zero length at open.
        ASSERT_TRUE(file.Open(PathOf(path), "c", "r"));
        EXPECT_EQ(file.GetSize(), 0);
    }
    EXPECT_EQ(FileTestFolder::Read(path), "");
}

TEST(KFileClassOpen, NullModeReadsOnly) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", "data");
    KFileClass file;
    ASSERT_TRUE(file.Open(PathOf(path), nullptr, nullptr));
    // The open was read-only, so the write is refused. The file still reads "data" at the end.
    EXPECT_EQ(file.Write("x", 1), -1);
    EXPECT_TRUE(file.HasState(KFileClass::Failed));
    char bytes[8] = {};
    EXPECT_EQ(file.Read(bytes, 8), 4);
    EXPECT_FALSE(file.HasState(KFileClass::Failed)) << "a new operation clears the failure";
    EXPECT_EQ(std::string(bytes, 4), "data");
    EXPECT_EQ(FileTestFolder::Read(path), "data");
}

// Each case opens a bad path: a missing file for read and for append, a missing parent folder even
// with create, and the folder itself. The object must stay closed, set Failed, keep the errno
// value and leave the handle count as it was.
TEST(KFileClassOpen, FailuresLeaveTheObjectClosedWithTheError) {
    FileTestFolder folder;
    struct Case {
        std::filesystem::path path;
        const char* mode;
        int error;
    };
    const Case cases[] = {
        {folder / "missing.txt", "r", ENOENT},
        {folder / "missing.txt", "a", ENOENT},
        {folder / "no" / "such" / "folder.txt", "wc", ENOENT},
        {folder.Path(), "r", EISDIR},
    };
    // Taken once before the loop; every case must end at this same count.
    const int before = KFileClass::OpenHandleCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        KFileClass file;
        EXPECT_FALSE(file.Open(PathOf(c.path), c.mode));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(file.HasState(KFileClass::Failed));
        EXPECT_EQ(file.LastError(), uint32_t(c.error));
        EXPECT_EQ(KFileClass::OpenHandleCount(), before);
    }
}

TEST(KFileClassOpen, NonAsciiNamesReachTheSystemAsUtf8) {
    FileTestFolder folder;
    const std::string name = "\xC3\xA9t\xC3\xA9-\xCE\xB1.txt"; // été-α.txt
    folder.Write(name, "ok");
    KFileClass file;
    ASSERT_TRUE(file.Open(KStr::Utf8((folder.Path() / name).string()), "r"));
    EXPECT_EQ(file.GetSize(), 2);
}

// A KFile and a KFileClass are counted by the same static counter. Reopening second keeps the
// count at before + 2, Close drops it to before + 1, and leaving the scope lets first's destructor
// bring it back to before.
TEST(KFileClassHandles, CounterFollowsOwnedHandles) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", "x");
    const int before = KFileClass::OpenHandleCount();
    {
        KFile first;
        ASSERT_TRUE(first.Open(PathOf(path), "r"));
        KFileClass second;
        ASSERT_TRUE(second.Open(PathOf(path), "r"));
        EXPECT_EQ(KFileClass::OpenHandleCount(), before + 2);
        // Reopening closes the old handle first.
        ASSERT_TRUE(second.Open(PathOf(path), "r"));
        EXPECT_EQ(KFileClass::OpenHandleCount(), before + 2);
        second.Close();
        EXPECT_EQ(KFileClass::OpenHandleCount(), before + 1);
        // Close resets every state flag to kFreshState, not only the open state.
        EXPECT_EQ(second.State(), KFileClass::kFreshState);
    }
    EXPECT_EQ(KFileClass::OpenHandleCount(), before);
}

// The write end of a pipe is attached with Borrow. It is not counted, and the destructor leaves it
// open. fcntl with F_GETFD returns -1 on a closed descriptor.
TEST(KFileClassHandles, BorrowedHandleStaysOpenAndUncounted) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int before = KFileClass::OpenHandleCount();
    {
        KFileClass file;
        ASSERT_TRUE(file.Attach(ends[1], KHandleOwnership::Borrow));
        EXPECT_EQ(KFileClass::OpenHandleCount(), before);
        // A pipe can be neither positioned nor sized.
        EXPECT_FALSE(file.HasState(KFileClass::Positionable));
        // On a handle without position or size, Seek and GetSize both return 0 instead of -1.
        EXPECT_EQ(file.Seek(3, KSeekOrigin::Start), 0);
        EXPECT_EQ(file.GetSize(), 0);
        EXPECT_EQ(file.Write("hi", 2), 2);
    }
    EXPECT_NE(::fcntl(ends[1], F_GETFD), -1) << "a borrowed handle is not closed";
    ::close(ends[1]);
    char bytes[4] = {};
    // The two bytes come back out of the pipe's read end, so the write reached the borrowed
    // descriptor.
    EXPECT_EQ(::read(ends[0], bytes, 4), 2);
    ::close(ends[0]);
}

// With no handle, Read returns -1 and sets EndedEarly, Write returns -1, and GetSize reports 0.
TEST(KFileClassIo, ClosedObjectRefusesReadAndWrite) {
    KFileClass file;
    char byte = 0;
    EXPECT_EQ(file.Read(&byte, 1), -1);
    EXPECT_TRUE(file.HasState(KFileClass::EndedEarly));
    EXPECT_EQ(file.Write(&byte, 1), -1);
    EXPECT_EQ(file.GetSize(), 0);
}

// On "abcdef", reading 4 returns 4. Reading 16 returns the 2 bytes left and sets EndedEarly. A
// third read returns -1 but does not set Failed. Seek(-1, End) lands at 6 - 1 = 5 and clears
// EndedEarly. Seek(-10, Start) would go before 0, so it returns -1 with EINVAL.
TEST(KFileClassIo, ReadOfNothingIsEndOfFile) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", "abcdef");
    KFileClass file;
    ASSERT_TRUE(file.Open(PathOf(path), "r"));
    char bytes[16];
    EXPECT_EQ(file.Read(bytes, 4), 4);
    EXPECT_FALSE(file.HasState(KFileClass::EndedEarly));
    EXPECT_EQ(file.Read(bytes, 16), 2) << "a short read returns what there was";
    EXPECT_TRUE(file.HasState(KFileClass::EndedEarly));
    EXPECT_EQ(file.Read(bytes, 16), -1);
    EXPECT_FALSE(file.HasState(KFileClass::Failed)) << "end of file is no failure";
    EXPECT_EQ(file.Seek(-1, KSeekOrigin::End), 5);
    EXPECT_FALSE(file.HasState(KFileClass::EndedEarly)) << "a seek clears it";
    EXPECT_EQ(file.Seek(-10, KSeekOrigin::Start), -1);
    EXPECT_EQ(file.LastError(), uint32_t(EINVAL));
}

TEST(KFileClassIo, ReadStrFillsUpToCapacityOrMaximum) {
    FileTestFolder folder;
    const auto path = folder.Write("f.txt", std::string(100, 'z'));
    KFileClass file;
    ASSERT_TRUE(file.Open(PathOf(path), "r"));
    KStr text;
    text.AppendText("old");
    text.Reserve(40);
    const int capacity = text.Capacity();
    // Without a maximum, ReadStr replaces the old text with as many bytes as the string's capacity
    // holds.
    EXPECT_EQ(file.ReadStr(text), capacity);
    EXPECT_EQ(text.Length(), capacity);
    EXPECT_EQ(text.Count(), capacity);
    EXPECT_EQ(text.Bytes(), std::string(size_t(capacity), 'z'));
    // With a maximum of 5, only five bytes are read and they replace the earlier text.
    EXPECT_EQ(file.ReadStr(text, 5), 5);
    EXPECT_EQ(text.Bytes(), "zzzzz");

    KStr view = KStr::View("read-only");
    // A View string cannot take bytes, so ReadStr returns -1 and leaves its text as it was.
    EXPECT_EQ(file.ReadStr(view), -1);
    EXPECT_EQ(view, KStr("read-only"));
}

TEST(KFileClassIo, WriteStrWritesStoredBytesAndSetSizeTruncates) {
    FileTestFolder folder;
    const auto path = folder / "f.txt";
    KFileClass file;
    ASSERT_TRUE(file.Open(PathOf(path), "c"));
    EXPECT_EQ(file.WriteStr(KStr("0123456789")), 10);
    // The count limits WriteStr to 3 of the 6 stored bytes, so the size is 10 + 3 = 13.
    EXPECT_EQ(file.WriteStr(KStr("abcdef"), 3), 3);
    EXPECT_EQ(file.GetSize(), 13);
    // Cutting the file from 13 bytes to 4 also moves the position back to 4, and the file then
    // holds "0123".
    file.SetSize(4);
    EXPECT_EQ(file.GetSize(), 4);
    EXPECT_EQ(file.Tell(), 4);
    file.Close();
    EXPECT_EQ(FileTestFolder::Read(path), "0123");
}

} // namespace
