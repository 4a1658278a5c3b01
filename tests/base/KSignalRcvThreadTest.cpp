// The test plays the controlling process: it makes the shared memory named
// after the child's process id, hands the child the read end of a pipe and
// sends (or withholds) the first message. The child is the helper playing
// the program's start-up (ProcessHelper.cpp): it reports "link <how>
// receiver <0|1>", waits for a control byte where the program would create
// its windows, sets the running flag and reports "loop", reports
// "receiver-ended <microseconds after the flag>", waits for a second control
// byte, and exits with 7.

#include "base/KSignalRcvThread.h"

#include "ChildProcess.h"
#include "FileTestFolder.h"
#include "TestSharedMemory.h"
#include "base/Controller.h"
#include "base/KStr.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using quill::ControllerLink;
using quill::test::ChildExit;
using quill::test::ChildProcess;
using quill::test::FileTestFolder;
using quill::test::TestSharedMemory;

constexpr int kCompletedExitCode = 7;
constexpr uid_t kOtherUser = 65534;

std::string LinkLine(ControllerLink link, bool receiver) {
    return "link " + std::to_string(int(link)) + " receiver " + (receiver ? "1" : "0");
}

class ReceiverTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::pipe2(message_, O_CLOEXEC), 0); }
    void TearDown() override {
        child_.reset();
        memory_.reset();
        for (int end : message_)
            if (end >= 0)
                ::close(end);
    }

    // Forks the helper (held at its gate) with the pipe's read end and a
    // settings folder of the test's own.
    void Launch(std::vector<int> inherited = {}, const char* mode = "startup") {
        inherited.push_back(message_[0]);
        const std::string home = (folder_ / "home").string();
        child_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{mode}, inherited,
            std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"});
        ASSERT_TRUE(child_->Started());
    }

    // The controller's memory for the launched child, naming `third` as
    // the message pipe.
    void MakeController(int third, mode_t mode = 0600) {
        const std::string name = quill::ControllerName(uint32_t(child_->Pid())).ToUtf8();
        memory_ = std::make_unique<TestSharedMemory>(name, 16);
        ASSERT_TRUE(memory_->Valid());
        ASSERT_EQ(::fchmod(memory_->Handle(), mode), 0);
        ASSERT_TRUE(memory_->WriteBlock(-1, -1, third, -1));
    }

    void SendMessage(std::string_view message) {
        ASSERT_EQ(::write(message_[1], message.data(), message.size()), ssize_t(message.size()));
    }

    void CloseMessagePipe() {
        ::close(message_[1]);
        message_[1] = -1;
    }

    // Lets the child through its start-up and checks it reports `link`.
    void ExpectNormalRun(const std::string& linkLine) {
        child_->Release();
        EXPECT_EQ(child_->ReadLine(), linkLine);
        child_->Send("1");
        EXPECT_EQ(child_->ReadLine(), "loop");
    }

    // Lets the helper finish and checks it ran to its own end.
    void ExpectCompletes() {
        child_->Send("2");
        EXPECT_EQ(child_->ReadRest(), "end\n");
        const std::optional<ChildExit> ended = child_->Wait();
        ASSERT_TRUE(ended);
        EXPECT_TRUE(ended->exited);
        EXPECT_EQ(ended->code, kCompletedExitCode);
    }

    // The microseconds of a "receiver-ended" line, or -1.
    long long ReceiverEnded() {
        const std::optional<std::string> line = child_->ReadLine();
        constexpr std::string_view kPrefix = "receiver-ended ";
        if (!line || !line->starts_with(kPrefix))
            return -1;
        return std::stoll(line->substr(kPrefix.size()));
    }

    FileTestFolder folder_;
    int message_[2] = {-1, -1};
    std::unique_ptr<ChildProcess> child_;
    std::unique_ptr<TestSharedMemory> memory_;
};

TEST_F(ReceiverTest, WithoutAMappingNoThreadStartsAndTheProgramRuns) {
    Launch();
    ExpectNormalRun(LinkLine(ControllerLink::NoMapping, false));
    ExpectCompletes();
}

TEST_F(ReceiverTest, AMessageBeginningWithCLetsStartUpGoOnAndLaterOnesAreNotRead) {
    for (const char* message : {"c", "continue"}) {
        SCOPED_TRACE(message);
        Launch();
        MakeController(message_[0]);
        SendMessage(message);
        ExpectNormalRun(LinkLine(ControllerLink::Linked, true));
        EXPECT_GE(ReceiverEnded(), 0);
        SendMessage("x"); // too late: the receiver has decided
        ExpectCompletes();
        char rest[32];
        ASSERT_EQ(::fcntl(message_[0], F_SETFL, O_NONBLOCK), 0);
        EXPECT_EQ(::read(message_[0], rest, sizeof rest), 1) << "only the late byte is left";
        ASSERT_EQ(::fcntl(message_[0], F_SETFL, 0), 0);
    }
}

TEST_F(ReceiverTest, AnyOtherFirstMessageEndsTheProcessWithCodeZeroBeforeItsLoop) {
    enum class Send { Text, HangUp };
    struct Case {
        const char* what;
        Send send;
        std::string_view message;
    };
    const Case kCases[] = {
        {"x", Send::Text, "x"},
        {"capital C", Send::Text, "Continue"},
        {"a zero byte", Send::Text, std::string_view("\0c", 2)},
        {"pipe closed unsent (an empty message)", Send::HangUp, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (message_[1] < 0) {
            ASSERT_EQ(::pipe2(message_, O_CLOEXEC), 0);
        }
        Launch();
        MakeController(message_[0]);
        if (c.send == Send::Text)
            SendMessage(c.message);
        else
            CloseMessagePipe();
        child_->Release();
        // No control byte is ever sent: only the receiver can end the child.
        const std::string output = child_->ReadRest(10s);
        const std::optional<ChildExit> ended = child_->Wait(10s);
        ASSERT_TRUE(ended) << "still running: " << output;
        EXPECT_TRUE(ended->exited);
        EXPECT_EQ(ended->code, 0);
        EXPECT_EQ(output.find("loop"), std::string::npos) << output;
        child_.reset();
        ::close(message_[0]);
        message_[0] = -1;
        if (message_[1] >= 0)
            ::close(message_[1]);
        message_[1] = -1;
    }
}

TEST_F(ReceiverTest, AnExitPathBlockedByTheHeldMainThreadStillEndsWithCodeZero) {
    Launch({}, "startup-holding-exit-lock");
    MakeController(message_[0]);
    SendMessage("x");
    child_->Release();
    const auto started = std::chrono::steady_clock::now();
    const std::optional<ChildExit> ended = child_->Wait(4 * std::chrono::seconds(quill::kExitGuardSeconds));
    ASSERT_TRUE(ended) << "the exit path hung";
    EXPECT_TRUE(ended->exited);
    EXPECT_EQ(ended->code, 0);
    std::cout << "blocked exit ended after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
              << " ms\n";
}

TEST_F(ReceiverTest, WithNoMessageTheRunningFlagEndsTheReceiverAtOnce) {
    Launch();
    MakeController(message_[0]);
    ExpectNormalRun(LinkLine(ControllerLink::Linked, true));
    const long long micros = ReceiverEnded();
    EXPECT_GE(micros, 0);
    EXPECT_LT(micros, 1'000'000) << "the receiver looks at the flag every 100 ms";
    std::cout << "receiver ended " << micros << " us after the running flag\n";
    SendMessage("x");
    ExpectCompletes();
}

TEST_F(ReceiverTest, AMessagePipeThatIsNotAPipeMeansNoController) {
    const int file = ::open((folder_ / "plain").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    Launch({file});
    MakeController(file);
    SendMessage("x");
    ExpectNormalRun(LinkLine(ControllerLink::NoMessagePipe, false));
    ExpectCompletes();
    ::close(file);
}

TEST_F(ReceiverTest, AMappingOfAnotherUserMeansNoController) {
    Launch();
    MakeController(message_[0]);
    if (::fchown(memory_->Handle(), kOtherUser, kOtherUser) != 0)
        GTEST_SKIP() << "cannot give the memory to another user (the test does not run as root)";
    SendMessage("x");
    ExpectNormalRun(LinkLine(ControllerLink::ForeignOwner, false));
    ExpectCompletes();
}

TEST_F(ReceiverTest, AMappingOthersMayWriteMeansNoController) {
    Launch();
    MakeController(message_[0], 0666);
    SendMessage("x");
    ExpectNormalRun(LinkLine(ControllerLink::OpenToOthers, false));
    ExpectCompletes();
}

} // namespace
