#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace quill::test {

// How a child process ended.
struct ChildExit {
    bool exited = false; // by exit or return from main (else by a signal)
    int code = -1;       // the exit code, or the signal number
};

// The helper executable run as a second process. It is forked at once but
// held at a gate before it runs the helper, so the test knows its process id
// (the controller's memory is named after it) before the helper starts.
// Its standard input and output are pipes of the test; descriptors named in
// `inherited` stay open in it under the same numbers. Environment entries in
// `environment` ("NAME=value") replace those of the test. A child still
// running when the object goes is killed.
class ChildProcess {
public:
    ChildProcess(std::vector<std::string> arguments, std::vector<int> inherited = {},
                 std::vector<std::string> environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    [[nodiscard]] bool Started() const { return pid_ > 0; }
    [[nodiscard]] pid_t Pid() const { return pid_; }

    // Lets the child run the helper.
    void Release();
    // Writes to the child's standard input.
    bool Send(std::string_view bytes);
    // The next line the child wrote (without its LF), or nothing when none
    // came within `limit` or the child closed its output.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Everything the child wrote until it closed its output (or the limit).
    std::string ReadRest(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Waits for the child to end; kills it when it has not within `limit`.
    std::optional<ChildExit> Wait(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Kills the child with SIGKILL and reaps it.
    ChildExit Kill();

    // The helper's path.
    static std::string HelperPath();

private:
    bool FillBuffer(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int gate_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
    std::optional<ChildExit> exit_;
};

} // namespace quill::test
