/*
 * Starts the helper executable as a child process that is held back until the test releases it,
 * and connects its standard input and output to pipes. The constructor builds argv and the
 * environment, forks, and keeps the parent's ends as gate_, input_ and output_. Output is read
 * into pending_ with deadlines, which lets ReadLine return whole lines and ReadRest drain what is
 * left. Wait and Kill reap the child and cache the result in exit_, and the destructor kills any
 * child not yet reaped.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace quill::test {
namespace {

// The pause between non-blocking waitpid polls in Wait.
constexpr auto kReapPause = std::chrono::milliseconds(5);

// Either both ends are open or both are -1: MakePipe returns the default on failure.
struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe() {
    int ends[2] = {-1, -1};
    // O_CLOEXEC keeps these ends out of the helper. Only the ends that dup2 copies onto standard
    // input and output survive execve, because dup2 does not copy the close-on-exec flag.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    return {ends[0], ends[1]};
}

void CloseIfOpen(int& handle) {
    if (handle >= 0)
        ::close(handle);
    handle = -1;
}

// The test's environment with `overrides` put in place of entries of the
// same names.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    // An entry with no '=' is taken whole as its name, since find returns npos. Example: the
    // override "HOME=/x" drops the test's HOME entry and is appended at the end.
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& override : overrides)
            replaced = replaced || std::string_view(override).substr(0, override.find('=')) == name;
        if (!replaced)
            entries.emplace_back(text);
    }
    // Overrides are appended as given, so a name repeated in them appears more than once.
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

// The pointers refer into `texts`, so they stay valid only while those strings live unchanged. The
// final null marks the end that execve needs.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs in the forked child: only calls that are safe after fork.
[[noreturn]] void RunChild(const Pipe& gate, const Pipe& input, const Pipe& output,
                           const std::vector<int>& inherited, char* const* argv, char* const* envp) {
    ::dup2(input.read, STDIN_FILENO);
    ::dup2(output.write, STDOUT_FILENO);
    // Clearing FD_CLOEXEC keeps each inherited descriptor open under the same number across
    // execve.
    for (int handle : inherited)
        ::fcntl(handle, F_SETFD, 0);
    char go = 0;
    ssize_t got = 0;
    // The read is retried on EINTR. Only a single byte read from the gate lets the child exec.
    do {
        got = ::read(gate.read, &go, 1);
    } while (got < 0 && errno == EINTR);
    // Any other read result, or an execve that returns, ends the child with status 127.
    if (got == 1)
        ::execve(argv[0], argv, envp);
    ::_exit(127);
}

} // namespace

std::string ChildProcess::HelperPath() {
    return QUILL_PROCESS_HELPER;
}

ChildProcess::ChildProcess(std::vector<std::string> arguments, std::vector<int> inherited,
                           std::vector<std::string> environment) {
    // The helper path becomes argv[0], which is also the file execve runs.
    arguments.insert(arguments.begin(), HelperPath());
    std::vector<std::string> environmentEntries = ChildEnvironment(environment);
    // argv and envp are built before the fork, so the child only dup2s, reads and execs.
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environmentEntries);
    Pipe gate = MakePipe();
    Pipe input = MakePipe();
    Pipe output = MakePipe();
    // Checking the read ends is enough because MakePipe opens both ends or neither. On failure
    // pid_ stays -1, so Started() is false.
    if (gate.read < 0 || input.read < 0 || output.read < 0) {
        for (Pipe* pipe : {&gate, &input, &output}) {
            CloseIfOpen(pipe->read);
            CloseIfOpen(pipe->write);
        }
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0)
        RunChild(gate, input, output, inherited, argv.data(), envp.data());
    ::close(gate.read);
    ::close(input.read);
    ::close(output.write);
    // The parent closed its copies of the child's ends above. Once the child ends, the output read
    // end can see end of file.
    gate_ = gate.write;
    input_ = input.write;
    output_ = output.read;
    // When fork fails, no child exists, so the kept ends are closed too.
    if (pid_ < 0) {
        CloseIfOpen(gate_);
        CloseIfOpen(input_);
        CloseIfOpen(output_);
    }
}

ChildProcess::~ChildProcess() {
    // Kill also reaps the child, so the destructor leaves no unreaped child behind.
    if (pid_ > 0 && !exit_)
        Kill();
    CloseIfOpen(gate_);
    CloseIfOpen(input_);
    CloseIfOpen(output_);
}

void ChildProcess::Release() {
    // Closing the gate after the byte makes a second Release do nothing.
    if (gate_ < 0)
        return;
    const char go = 1;
    [[maybe_unused]] const ssize_t put = ::write(gate_, &go, 1);
    CloseIfOpen(gate_);
}

bool ChildProcess::Send(std::string_view bytes) {
    if (input_ < 0)
        return false;
    // A child that has ended must not take the test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // A short write counts as failure. With SIGPIPE ignored, a write to an ended child returns an
    // error.
    return ::write(input_, bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

// Waits until the deadline for output and appends one read of up to 256 bytes. End of file or a
// read error closes output_, so later calls fail at once, while a timeout leaves it open.
bool ChildProcess::FillBuffer(std::chrono::steady_clock::time_point deadline) {
    if (output_ < 0)
        return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast truncates, so less than a millisecond left counts as expired.
    if (left.count() <= 0)
        return false;
    pollfd entry{output_, POLLIN, 0};
    if (::poll(&entry, 1, int(left.count())) <= 0)
        return false;
    char block[256];
    const ssize_t got = ::read(output_, block, sizeof block);
    if (got <= 0) {
        CloseIfOpen(output_);
        return false;
    }
    pending_.append(block, size_t(got));
    return true;
}

// A line already in pending_ is returned without reading. An unterminated tail stays in pending_,
// where ReadRest can still return it. Example: with "a\nb" buffered, the call gives "a" and keeps
// "b".
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        if (!FillBuffer(deadline))
            return std::nullopt;
    }
}

std::string ChildProcess::ReadRest(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (FillBuffer(deadline)) {
    }
    return std::exchange(pending_, std::string());
}

// Once reaped, the cached exit is returned again. A child that never started gives nothing.
std::optional<ChildExit> ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (exit_ || pid_ <= 0)
        return exit_;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exit_ = WIFEXITED(status) ? ChildExit{true, WEXITSTATUS(status)} : ChildExit{false, WTERMSIG(status)};
            return exit_;
        }
        // A waitpid error, like the deadline, ends polling and leads to Kill.
        if (done < 0 || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kReapPause);
    }
    // Kill records the exit, but this call still reports the timeout as nothing. A later Wait
    // returns the recorded exit.
    Kill();
    return std::nullopt;
}

ChildExit ChildProcess::Kill() {
    // For an unstarted child this is the default ChildExit: not exited, code -1.
    if (exit_ || pid_ <= 0)
        return exit_.value_or(ChildExit{});
    ::kill(pid_, SIGKILL);
    int status = 0;
    // A blocking waitpid, retried on EINTR, reaps the killed child.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exit_ = WIFEXITED(status) ? ChildExit{true, WEXITSTATUS(status)} : ChildExit{false, WTERMSIG(status)};
    return *exit_;
}

} // namespace quill::test
