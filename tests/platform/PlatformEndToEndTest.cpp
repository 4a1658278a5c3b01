// The window system on a real X server: Xvfb runs the demo program, xdotool
// moves, clicks, drags, turns the wheel and types, and the demo's log and a
// screenshot show what arrived and what was painted.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The process's own environment, copied after the extra entries whenever a child is spawned.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Text made of parts (plain concatenation of literals and strings trips a
// false -Wrestrict warning in GCC 12).
template <class... Parts> std::string join(const Parts&... parts) {
    // A fold expression streams every part in turn, so numbers come out as decimal text: join(":",
    // 3) gives ":3".
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Splits PATH at each colon and reports whether some non-empty folder holds an executable file of
// that name. An unset PATH gives no folders and so false. Empty entries are skipped rather than
// read as the current folder.
bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((fs::path(folder) / tool).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The first line written to the descriptor within the limit (without its
// line end), or what came before the writer closed it or time ran out.
std::string readLine(int descriptor, std::chrono::milliseconds limit) {
    // The deadline is fixed once, so the whole line must arrive within the limit and not just each
    // byte.
    std::string line;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        pollfd ready{descriptor, POLLIN, 0};
        // Each poll waits at most 100 ms, so the deadline is rechecked even when nothing arrives.
        // A timeout or poll error only loops again.
        if (poll(&ready, 1, 100) <= 0)
            continue;
        char c = 0;
        // A read that returns no byte (the writer closed its end) ends the line just as a newline
        // does. The newline is not kept.
        if (read(descriptor, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

// A child process that is ended (and reaped) with the object.
class ChildProcess {
public:
    // Spawns the program at once; started() tells whether that worked.
    ChildProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& extraEnv) {
        // The extra entries go ahead of a copy of the whole inherited environment, so a name set
        // in both appears twice.
        std::vector<std::string> environment(extraEnv);
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        std::vector<char*> argv, envp;
        // argv and envp point into the strings of arguments and environment, which stay alive
        // until posix_spawnp returns. Each list ends with the null pointer that posix_spawnp
        // needs.
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // posix_spawnp searches PATH for argv[0]. On failure pid_ is set to -1, so started() is
        // false and the destructor signals nothing.
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child that waitForExit has not reaped gets SIGTERM and is then waited for, so no stray
    // server or demo outlives its owner.
    ~ChildProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    [[nodiscard]] bool started() const { return pid_ > 0; }
    // Waits up to the limit; the exit status, or -1 when still running.
    int waitForExit(std::chrono::milliseconds limit) {
        // Polls waitpid without blocking every 20 ms. A normal exit returns its code; death by a
        // signal returns 128 plus the signal number, so SIGTERM (15) gives 143. Setting exited_
        // keeps the destructor from signalling a pid that was already reaped.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

// A decoded screenshot: rgb holds three bytes per pixel, row after row from the top-left corner.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    // Packs a pixel as 0xRRGGBB. Points outside the picture give 0xFFFFFFFF, which no packed pixel
    // can equal because its top byte is zero. Example: (2, 1) in a picture 10 wide reads bytes 36
    // to 38.
    [[nodiscard]] uint32_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFF;
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return (uint32_t(rgb[i]) << 16) | (uint32_t(rgb[i + 1]) << 8) | rgb[i + 2];
    }
};

// Reads the binary PPM header (magic, width, height, maximum sample). The single get() then
// consumes the one whitespace byte between the header and the pixel bytes.
Picture readPpm(const fs::path& path) {
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    // Only one-byte samples are accepted. Any other header, or a pixel block shorter than
    // width*height*3 bytes, gives an empty Picture with width 0, which the test reports as "no
    // screenshot".
    if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0)
        return {};
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()),
            static_cast<std::streamsize>(picture.rgb.size()));
    return in ? picture : Picture{};
}

// A missing file gives no lines, so a log the demo never wrote fails the inOrder checks instead of
// throwing.
std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether wanted appears in lines in this order (other lines may come between).
::testing::AssertionResult inOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& wanted) {
    // next counts how many wanted lines have been matched so far.
    size_t next = 0;
    // A greedy subsequence match: each wanted line takes its first occurrence after the previous
    // match. Taking the earliest match never leaves fewer lines for the rest.
    for (const std::string& line : lines)
        if (next < wanted.size() && line == wanted[next])
            ++next;
    if (next == wanted.size())
        return ::testing::AssertionSuccess();
    // wanted[next] is the first line that could not be matched. An empty wanted list always
    // succeeds above.
    return ::testing::AssertionFailure() << "missing or out of order: \"" << wanted[next] << "\"";
}

// Starts a private Xvfb display for each test and a scratch folder for the demo's log and
// screenshot.
class PlatformEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp marks the test as skipped, and its body does not run.
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (!onPath(tool))
                GTEST_SKIP()
                    << tool << " is not installed, so the real backend cannot be tried "
                    << "(scripts/install-packages.sh test installs xvfb, xdotool and imagemagick)";
        // Xvfb picks a free display itself and names it on a pipe once it is
        // ready: two test runs at once never race for one display.
        int pipeEnds[2];
        // pipeEnds[0] is the read end and pipeEnds[1] the write end.
        ASSERT_EQ(pipe(pipeEnds), 0);
        // Only the read end is close-on-exec, so the server inherits just the write end that
        // -displayfd names.
        fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
        // -noreset keeps the root window's properties when the last client leaves.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen",
                                     "0", "800x600x24", "-noreset", "-nolisten", "tcp"},
            std::vector<std::string>{});
        // The parent closes its own write end before reading. If Xvfb exits without writing, the
        // read then sees end of file at once instead of waiting the full 10 s.
        close(pipeEnds[1]);
        const std::string number = readLine(pipeEnds[0], 10s);
        close(pipeEnds[0]);
        ASSERT_TRUE(server_->started());
        // Allowing only one to five decimal digits here keeps stoi from throwing on an empty or
        // garbled reply.
        ASSERT_TRUE(!number.empty() && number.size() < 6 &&
                    number.find_first_not_of("0123456789") == std::string::npos)
            << "Xvfb did not start (it said \"" << number << "\")";
        display_ = std::stoi(number);
        // A folder named after this process id keeps the files of concurrent runs apart.
        folder_ = fs::temp_directory_path() / join("quill-platform-e2e-", getpid());
        fs::create_directories(folder_);
    }

    // Errors are swallowed, so a cleanup failure never fails the test. The server is stopped
    // later, when server_ is destroyed with the fixture.
    void TearDown() override {
        std::error_code ignored;
        if (!folder_.empty())
            fs::remove_all(folder_, ignored);
    }

    [[nodiscard]] std::string displayName() const { return join(":", display_); }

    // Runs xdotool (or another X client) on the test display.
    std::string run(const std::string& command) {
        // The shell runs the command with DISPLAY set only for it. Standard error is thrown away
        // and only standard output is collected.
        const std::string full = join("DISPLAY=", displayName(), " ", command, " 2>/dev/null");
        std::string output;
        // If popen fails the output is just empty, which callers read as "nothing found".
        if (FILE* pipe = popen(full.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        return output;
    }

    int display_ = 0;
    std::unique_ptr<ChildProcess> server_;
    fs::path folder_;
};

TEST_F(PlatformEndToEndTest, TheDemoReceivesWhatXdotoolDoesAndShowsWhatItPainted) {
    const fs::path log = folder_ / "demo.log";
    // QUILL_PLATFORM_DEMO names the demo executable. detect_leaks=0 turns off AddressSanitizer's
    // leak report, so the exit code checked later reflects only the demo's own ending.
    ChildProcess demo({QUILL_PLATFORM_DEMO, "--log", log.string()},
                      {join("DISPLAY=", displayName()), "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(demo.started());
    // --sync makes xdotool wait until a visible window with that name exists, and timeout caps the
    // wait at 20 s. The window id is the first output line.
    const std::string found =
        run("timeout 20 xdotool search --sync --onlyvisible --name 'Platform Demo'");
    ASSERT_FALSE(found.empty()) << "the demo window did not appear";
    const std::string window = found.substr(0, found.find('\n'));
    const std::string geometry = run(join("xdotool getwindowgeometry --shell ", window));
    int x = 0, y = 0;
    // The --shell output begins with WINDOW=, X= and Y= lines. %*d skips the id, and whitespace in
    // the format matches the newlines, so a count of 2 means both coordinates were read.
    ASSERT_EQ(std::sscanf(geometry.c_str(), "WINDOW=%*d X=%d Y=%d", &x, &y), 2) << geometry;
    // Client positions inside the demo's children: left at (20, 40), right at (210, 40).
    const auto at = [&](int childX, int childY, int clientX, int clientY) {
        // Turns a point in a child's client area into root-window coordinates: window origin plus
        // child offset plus client point. For example, left(30, 60) is (x + 50, y + 100).
        return join(x + childX + clientX, " ", y + childY + clientY);
    };
    const auto left = [&](int cx, int cy) { return at(20, 40, cx, cy); };
    const auto right = [&](int cx, int cy) { return at(210, 40, cx, cy); };
    // The 300 ms gap gives the demo time to handle and log each step before the next one.
    const auto pause = [] { std::this_thread::sleep_for(300ms); };

    run(join("xdotool mousemove ", left(30, 60), " click 1"));
    pause();
    run(join("xdotool mousemove ", right(90, 110), " click 1"));
    pause();
    // The drag starts in the left child and is released over the right one. The log expects it as
    // left 260 120, which is right(70, 120) seen from the left child: 210 - 20 + 70 = 260.
    run(join("xdotool mousemove ", left(80, 160), " mousedown 1 mousemove ", right(70, 120),
             " mouseup 1"));
    pause();
    // X buttons 4 and 5 are the wheel. The log expects wheel 120, 120, -120.
    run(join("xdotool mousemove ", right(90, 110), " click 4 click 4 click 5"));
    pause();
    // Two clicks 80 ms apart at one spot; the log expects a press followed by a double click.
    run(join("xdotool mousemove ", right(50, 50), " click --repeat 2 --delay 80 1"));
    pause();
    run(join("xdotool mousemove ", left(40, 70), " click 1"));
    pause();
    // Typed text goes to the left child, which took the keyboard with the click before.
    run("xdotool type Hi");
    run("xdotool key shift+a ctrl+o alt+f");
    pause();
    // A right click opens a pop-up; the keyboard stays with the left window.
    run(join("xdotool mousemove ", left(100, 150), " click 3"));
    pause();
    run("xdotool type x");
    // The longer wait gives the pop-up time to paint before the root window is captured.
    std::this_thread::sleep_for(700ms);
    const fs::path shot = folder_ / "screen.ppm";
    // import grabs the root window as binary PPM with 8-bit samples, the only form readPpm
    // accepts.
    run(join("import -window root -depth 8 ppm:", shot.string()));
    // A click elsewhere closes it, as an open menu's mouse watch does.
    run(join("xdotool mousemove ", left(40, 70), " click 1"));
    pause();
    // Escape, sent while the pop-up is closed, ends the demo.
    run(join("xdotool mousemove ", left(40, 70), " key Escape"));
    EXPECT_EQ(demo.waitForExit(10s), 0) << "Escape ends the demo";

    const std::vector<std::string> lines = readLines(log);
    // Creation, placement and first painting must come in this order; other lines may come between
    // them.
    EXPECT_TRUE(inOrder(
        lines, {"top create", "top move 50 50", "top size 400 300", "left paint", "right paint"}));
    // Every line is in client coordinates of the window named first, and the drag stays with the
    // left window until its release.
    EXPECT_TRUE(inOrder(lines, {
                                   "left lbuttondown 30 60",
                                   "left lbuttonup 30 60",
                                   "right lbuttondown 90 110",
                                   "left lbuttondown 80 160",
                                   "left mousemove 260 120",
                                   "left lbuttonup 260 120",
                                   "right wheel 120",
                                   "right wheel 120",
                                   "right wheel -120",
                                   "right lbuttondown 50 50",
                                   "right lbuttondblclk 50 50",
                                   "left lbuttondown 40 70",
                                   "left char 72",
                                   "left char 105",
                                   "left keydown 65 shift",
                                   "left char 65",
                                   "left keydown 79 ctrl",
                                   "left syskeydown 70",
                                   "left rbuttondown 100 150",
                                   "popup create",
                                   "popup paint",
                                   "left char 120",
                                   "popup destroy",
                                   "left keydown 27",
                                   "top destroy",
                               }));
    const auto count = [&](const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    };
    // A press at the drag's end point on the right would mean the release went to the window under
    // the pointer.
    EXPECT_EQ(count("right lbuttondown 70 120"), 0) << "the drag stays with the left window";
    EXPECT_EQ(count("left char 111") + count("left char 15"), 0) << "Ctrl+O types nothing";
    EXPECT_EQ(count("left char 102"), 0) << "Alt+F types nothing";

    const Picture picture = readPpm(shot);
    ASSERT_GT(picture.width, 0) << "no screenshot";
    const auto pixel = [&](int childX, int childY, int cx, int cy) {
        return picture.at(x + childX + cx, y + childY + cy);
    };
    // (x + 5, y + 5) lies inside the top-level but above and to the left of both children, which
    // start at offsets (20, 40) and (210, 40).
    EXPECT_EQ(picture.at(x + 5, y + 5), 0x404040u) << "the top-level's own colour";
    EXPECT_EQ(pixel(20, 40, 150, 220), 0x3060C0u) << "the left child";
    EXPECT_EQ(pixel(210, 40, 150, 220), 0x30A050u) << "the right child";
    // The screenshot was taken before the closing click, so the last click it shows is the right
    // click at (100, 150).
    EXPECT_EQ(pixel(20, 40, 97, 147), 0xFFFFFFu) << "the last click in the left child";
    // Four characters reached the left child before the screenshot (H, i, A, x). One pixel is
    // checked per 8-pixel step, starting at client (6, 6).
    for (int typed = 0; typed < 4; ++typed)
        EXPECT_EQ(pixel(20, 40, 6 + typed * 8, 6), 0xFFFF00u) << "typed character " << typed;
    EXPECT_EQ(pixel(20, 40, 6 + 4 * 8, 6), 0x3060C0u) << "only four characters were typed";
    EXPECT_EQ(pixel(210, 40, 150, 120 - 10 + 1), 0xFF0000u) << "the wheel moved the bar one notch";
    // A point inside the pop-up, measured from the right-click position (100, 150) in the left
    // child.
    EXPECT_EQ(pixel(20, 40, 100 + 2 + 40, 150 + 2 + 30), 0xE0E0A0u) << "the pop-up";
}

} // namespace
