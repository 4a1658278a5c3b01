#pragma once

#include <span>
#include <string_view>

namespace quill {

// Runs the program from its command line and returns the process exit code.
// The command-line modes that need no window (--help, --version, and later
// --info and --render) are handled here; everything else starts the viewer.
int runCommandLine(std::span<const std::string_view> arguments);

} // namespace quill
