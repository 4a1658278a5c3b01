/*
 * Tests of KPipe reading from the read end of a pipe, attached with a flag value and an ownership
 * mode. The fixture makes a close-on-exec pipe for each test and closes any end still open in
 * TearDown. CloseWriter marks the write end -1 so that it is not closed twice. Available reports
 * the waiting bytes and empties the buffer without consuming them, and ReadStr reads up to a given
 * count. HungUp turns true only once the writer has closed and every byte has been read. Own
 * closes the descriptor together with the KPipe object, and Borrow leaves it open.
 */
#include "base/KPipe.h"

#include "base/KStr.h"

#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <span>
#include <unistd.h>

namespace {

class PipeTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe2(ends_, O_CLOEXEC), 0); }
    void TearDown() override {
        for (int& end : ends_)
            if (end >= 0)
                ::close(end);
    }
    void CloseWriter() {
        ::close(ends_[1]);
        ends_[1] = -1;
    }

    int ends_[2] = {-1, -1};
};

TEST_F(PipeTest, AvailableCountsWaitingBytesAndLeavesThemForTheRead) {
    KPipe pipe;
    pipe.AttachPipe(ends_[0], 5, KHandleOwnership::Borrow);
    EXPECT_EQ(pipe.PipeFlags(), 5);
    std::array<char, 22> storage{};
    // The buffer uses a 22-byte array, room enough for the 21 bytes written below.
    KStr buffer{std::span<char>(storage)};
    buffer = "old";
    // Nothing has been written yet, so 0 bytes wait, and the old text is dropped from the buffer.
    EXPECT_EQ(pipe.Available(buffer), 0);
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_FALSE(pipe.WaitReadable(10));

    ASSERT_EQ(::write(ends_[1], "continue please, now!", 21), 21);
    EXPECT_TRUE(pipe.WaitReadable(0));
    EXPECT_EQ(pipe.Available(buffer), 21);
    // Reads 20 of the 21 bytes and leaves the last one in the pipe.
    EXPECT_EQ(pipe.ReadStr(buffer, 20), 20);
    EXPECT_EQ(buffer.Bytes(), "continue please, now");
    EXPECT_EQ(buffer.Count(), 20);
    EXPECT_EQ(pipe.Available(buffer), 1) << "the rest waits";
    EXPECT_FALSE(pipe.HungUp());
}

TEST_F(PipeTest, AClosedWriterIsAHangUpOnceTheBytesAreRead) {
    KPipe pipe;
    pipe.AttachPipe(ends_[0], 0, KHandleOwnership::Borrow);
    ASSERT_EQ(::write(ends_[1], "c", 1), 1);
    CloseWriter();
    EXPECT_FALSE(pipe.HungUp()) << "a byte is still waiting";
    std::array<char, 8> storage{};
    KStr buffer{std::span<char>(storage)};
    EXPECT_EQ(pipe.ReadStr(buffer, 6), 1);
    EXPECT_TRUE(pipe.HungUp());
    // After the hang-up the end counts as readable, because a read returns at once.
    EXPECT_TRUE(pipe.WaitReadable(0));
    EXPECT_EQ(pipe.ReadStr(buffer, 6), -1) << "nothing: an empty message";
    EXPECT_TRUE(buffer.IsEmpty());
}

TEST_F(PipeTest, ABorrowedHandleOutlivesThePipeObjectAndAnOwnedOneDoesNot) {
    {
        KPipe pipe;
        pipe.AttachPipe(ends_[0], 0, KHandleOwnership::Borrow);
    }
    EXPECT_NE(::fcntl(ends_[0], F_GETFD), -1);
    {
        KPipe pipe;
        pipe.AttachPipe(ends_[0], 0, KHandleOwnership::Own);
    }
    // F_GETFD fails once the owned descriptor is closed, and -1 keeps TearDown from closing it
    // again.
    EXPECT_EQ(::fcntl(ends_[0], F_GETFD), -1);
    ends_[0] = -1;
}

TEST(Pipe, WithoutAHandleNothingIsAvailable) {
    KPipe pipe;
    KStr buffer;
    // -1 means there is no handle, which differs from 0 waiting bytes.
    EXPECT_EQ(pipe.Available(buffer), -1);
    EXPECT_FALSE(pipe.HungUp());
    EXPECT_FALSE(pipe.WaitReadable(0));
}

} // namespace
