#pragma once

#include <filesystem>

namespace quill::test {

// The folder of real files written by other programs. It lives outside the
// repository (read-only on CI); QUILL_TESTDATA overrides where it is looked for.
std::filesystem::path testDataDir();

// testDataDir() / relative, or an empty path when the shared folder is missing.
std::filesystem::path testDataFile(const std::filesystem::path& relative);

} // namespace quill::test
