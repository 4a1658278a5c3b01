/*
 * Runs the ImageMagick tools through a shell pipe and parses their output. run captures a
 * command's standard output and rejects a non-zero exit status. Identify and DecodeRgb build
 * quoted command lines on top of it.
 */
#include "ImageMagick.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace quill::test {

namespace {

struct PipeCloser {
    // Closes the pipe on any early return; run releases the pipe before its own pclose.
    void operator()(std::FILE* pipe) const { pclose(pipe); }
};

// Wraps the path in single quotes for the shell, writing each quote inside as '\''. For example,
// a'b becomes 'a'\''b'.
std::string quoted(const std::filesystem::path& file) {
    std::string text = "'";
    for (const char c : file.string())
        text += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

// The command's standard output, or nothing when it fails.
std::optional<std::string> run(const std::string& command) {
    // The tool's error messages are discarded, so failure shows only through the exit status.
    std::unique_ptr<std::FILE, PipeCloser> pipe(popen((command + " 2>/dev/null").c_str(), "r"));
    if (!pipe)
        return std::nullopt;
    std::string output;
    std::array<char, 65536> chunk;
    size_t count;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0)
        output.append(chunk.data(), count);
    // Releasing first keeps the closer from closing the pipe a second time.
    const int status = pclose(pipe.release());
    if (status != 0)
        return std::nullopt;
    return output;
}

} // namespace

// Both tools are probed once; the result is cached in the static for later calls.
bool ImageMagick::Available() {
    static const bool available = std::system("identify -version >/dev/null 2>&1") == 0 &&
                                  std::system("convert -version >/dev/null 2>&1") == 0;
    return available;
}

std::optional<ImageMagick::Identity> ImageMagick::Identify(const std::filesystem::path& file) {
    // Prints the format name, width and height on one line, separated by spaces.
    const auto output = run("identify -format '%m %w %h\\n' " + quoted(file));
    if (!output)
        return std::nullopt;
    Identity identity;
    std::istringstream fields(*output);
    if (!(fields >> identity.format >> identity.width >> identity.height))
        return std::nullopt;
    return identity;
}

std::optional<std::vector<uint8_t>> ImageMagick::DecodeRgb(const std::filesystem::path& file,
                                                           const std::string& extraOptions) {
    // [0] selects the first frame. rgb:- writes raw 8-bit RGB bytes to standard output, so the
    // vector is width x height x 3 bytes.
    const auto output = run("convert " + quoted(file) + "[0] " + extraOptions + " -depth 8 rgb:-");
    if (!output)
        return std::nullopt;
    return std::vector<uint8_t>(output->begin(), output->end());
}

} // namespace quill::test
