/*
 * Checks how ReadControllerBlock judges a shared mapping named after this test process, and how
 * EndController releases an accepted block. Each case writes four descriptor slots into the
 * mapping with TestSharedMemory, sets its mode or owner, and compares the ControllerLink the
 * reader reports. The fixture supplies a pipe and a plain file as descriptors to hand over.
 * TearDown calls EndController so that no block set by one test survives into the next.
 */
#include "base/Controller.h"

#include "FileTestFolder.h"
#include "TestSharedMemory.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

using quill::ControllerBlock;
using quill::ControllerLink;
using quill::test::FileTestFolder;
using quill::test::TestSharedMemory;

// The uid of "nobody": a user the test is not.
constexpr uid_t kOtherUser = 65534;

// The array is indexed by the enum's numeric value, so its order must follow ControllerLink.
// Failures then print names rather than numbers.
std::string LinkName(ControllerLink link) {
    constexpr const char* kNames[] = {"Linked", "NoMapping", "NotMapped", "ForeignOwner", "OpenToOthers",
                                      "NoMessagePipe"};
    return kNames[int(link)];
}

// A descriptor number nothing in this process has open.
int UnusedDescriptor() {
    // Scans upward from 900 and returns the first number for which F_GETFD fails.
    int candidate = 900;
    while (::fcntl(candidate, F_GETFD) != -1)
        ++candidate;
    return candidate;
}

bool IsOpen(int handle) {
    return ::fcntl(handle, F_GETFD) != -1;
}

// The pipe, a file and a scratch folder a controller would hand over.
class ControllerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(pipe_, O_CLOEXEC), 0);
        file_ = ::open((folder_ / "plain").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ASSERT_GE(file_, 0);
    }
    void TearDown() override {
        // Ending first releases any block a test set. Only handles still non-negative are closed
        // afterwards, because a test sets to -1 a handle that EndController already closed.
        EndController(0, KControllerExit::Stay);
        for (int handle : {pipe_[0], pipe_[1], file_})
            if (handle >= 0)
                ::close(handle);
    }

    // The process id in the name keeps parallel test processes off each other's mapping.
    const std::string name_ = "quill-test-controller-" + std::to_string(::getpid());
    FileTestFolder folder_;
    int pipe_[2] = {-1, -1};
    int file_ = -1;
};

TEST(ControllerName, IsThePrefixAndTheUnsignedProcessId) {
    EXPECT_EQ(quill::ControllerName(1234).ToUtf8(), "ZVLIBPROCID1234");
    // The largest 32-bit value prints in full, so the id is formatted as unsigned.
    EXPECT_EQ(quill::ControllerName(4294967295u).ToUtf8(), "ZVLIBPROCID4294967295");
}

TEST_F(ControllerTest, OnlyAPrivateMappingWithAReadablePipeIsTrusted) {
    enum class Third { PipeReadEnd, PipeWriteEnd, RegularFile, NotOpen, Negative };
    struct Case {
        const char* what;
        size_t bytes;
        mode_t mode;
        Third third;
        ControllerLink expected;
    };
    // Group read access is accepted, but group or other write access is rejected. Under 16 bytes
    // the mapping is not mapped at all. The third slot must be the read end of a pipe.
    const Case kCases[] = {
        {"private, 16 bytes, pipe", 16, 0600, Third::PipeReadEnd, ControllerLink::Linked},
        {"a longer mapping", 4096, 0600, Third::PipeReadEnd, ControllerLink::Linked},
        {"read-only for the group", 16, 0640, Third::PipeReadEnd, ControllerLink::Linked},
        {"too short to map 16 bytes", 8, 0600, Third::PipeReadEnd, ControllerLink::NotMapped},
        {"empty", 0, 0600, Third::PipeReadEnd, ControllerLink::NotMapped},
        {"writable by the group", 16, 0620, Third::PipeReadEnd, ControllerLink::OpenToOthers},
        {"writable by anyone", 16, 0606, Third::PipeReadEnd, ControllerLink::OpenToOthers},
        {"the pipe's write end", 16, 0600, Third::PipeWriteEnd, ControllerLink::NoMessagePipe},
        {"a regular file", 16, 0600, Third::RegularFile, ControllerLink::NoMessagePipe},
        {"a descriptor not open here", 16, 0600, Third::NotOpen, ControllerLink::NoMessagePipe},
        {"a negative value", 16, 0600, Third::Negative, ControllerLink::NoMessagePipe},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        TestSharedMemory memory(name_, c.bytes);
        ASSERT_TRUE(memory.Valid());
        ASSERT_EQ(::fchmod(memory.Handle(), c.mode), 0);
        const int third = c.third == Third::PipeReadEnd    ? pipe_[0]
                          : c.third == Third::PipeWriteEnd ? pipe_[1]
                          : c.third == Third::RegularFile  ? file_
                          : c.third == Third::NotOpen      ? UnusedDescriptor()
                                                           : -1;
        // Mappings under 16 bytes get no block written, so the reader sees them as not mapped.
        if (c.bytes >= 16) {
            ASSERT_TRUE(memory.WriteBlock(11, 12, third, 14));
        }

        // The link is preset to Linked, so a failing case proves that the reader wrote its result.
        ControllerLink link = ControllerLink::Linked;
        const std::optional<ControllerBlock> block = quill::ReadControllerBlock(KStr::Utf8(name_), &link);
        EXPECT_EQ(LinkName(link), LinkName(c.expected));
        EXPECT_EQ(block.has_value(), c.expected == ControllerLink::Linked);
        if (block) {
            // Slots 1, 2 and 4 come back as written, and the third slot is the message pipe.
            // Indices 0 and 5 lie outside the four slots and give -1.
            EXPECT_EQ(block->Handle(1), 11);
            EXPECT_EQ(block->Handle(2), 12);
            EXPECT_EQ(block->MessagePipe(), third);
            EXPECT_EQ(block->Handle(4), 14);
            EXPECT_EQ(block->Handle(0), -1);
            EXPECT_EQ(block->Handle(5), -1);
        }
    }
}

TEST_F(ControllerTest, AMappingOfAnotherUserIsNotTrusted) {
    TestSharedMemory memory(name_, 16);
    ASSERT_TRUE(memory.WriteBlock(-1, -1, pipe_[0], -1));
    // Giving the file away needs privilege. Without it the test is skipped rather than failed.
    if (::fchown(memory.Handle(), kOtherUser, kOtherUser) != 0)
        GTEST_SKIP() << "cannot give the memory to another user (the test does not run as root)";
    ControllerLink link = ControllerLink::Linked;
    EXPECT_FALSE(quill::ReadControllerBlock(KStr::Utf8(name_), &link));
    EXPECT_EQ(LinkName(link), LinkName(ControllerLink::ForeignOwner));
}

TEST_F(ControllerTest, NoMappingMeansNoBlock) {
    ControllerLink link = ControllerLink::Linked;
    // The "-none" name was never created. No block has been set yet either.
    EXPECT_FALSE(quill::ReadControllerBlock(KStr::Utf8(name_ + "-none"), &link));
    EXPECT_EQ(link, ControllerLink::NoMapping);
    EXPECT_EQ(quill::CurrentControllerBlock(), nullptr);
    EndController(0, KControllerExit::Stay); // nothing to release
}

TEST_F(ControllerTest, EndingClosesOnlyWhatTheControllerHandedOver) {
    // Second: a descriptor that is closed and reused by another file before
    // the end. Fourth: the standard output, which the program keeps.
    int handedOver = ::dup(pipe_[1]);
    ASSERT_GE(handedOver, 0);
    TestSharedMemory memory(name_, 16);
    ASSERT_TRUE(memory.WriteBlock(handedOver, file_, pipe_[0], STDOUT_FILENO));
    const std::optional<ControllerBlock> block = quill::ReadControllerBlock(KStr::Utf8(name_));
    ASSERT_TRUE(block);
    const int other = ::open((folder_ / "other").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    // dup3 makes file_'s number refer to another open file, so EndController must leave that
    // number open.
    ASSERT_EQ(::dup3(other, file_, O_CLOEXEC), file_) << "the number now names another file";
    ::close(other);

    quill::SetControllerBlock(*block);
    ASSERT_NE(quill::CurrentControllerBlock(), nullptr);
    EndController(0, KControllerExit::Stay);
    EXPECT_EQ(quill::CurrentControllerBlock(), nullptr);
    EXPECT_FALSE(IsOpen(handedOver));
    EXPECT_FALSE(IsOpen(pipe_[0]));
    // The read end was closed by EndController. Marking it -1 stops TearDown from closing a number
    // that may have been reused.
    pipe_[0] = -1;
    EXPECT_TRUE(IsOpen(file_)) << "the number names another file now";
    EXPECT_TRUE(IsOpen(STDOUT_FILENO));
    // The block was already released, so this call closes nothing and file_ stays open.
    EndController(0, KControllerExit::Stay); // released once only
    EXPECT_TRUE(IsOpen(file_));
}

} // namespace
