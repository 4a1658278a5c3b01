/*
 * Resolves shared test data paths, taking a non-empty QUILL_TESTDATA variable over the build-time
 * default.
 */
#include "TestData.h"

#include <cstdlib>

namespace quill::test {

std::filesystem::path testDataDir() {
    if (const char* overridden = std::getenv("QUILL_TESTDATA"); overridden && *overridden)
        return overridden;
    return QUILL_DEFAULT_TESTDATA;
}

std::filesystem::path testDataFile(const std::filesystem::path& relative) {
    std::filesystem::path path = testDataDir() / relative;
    // The error_code overload reports failures instead of throwing, so a failed check also yields
    // an empty path.
    std::error_code error;
    return std::filesystem::exists(path, error) ? path : std::filesystem::path{};
}

} // namespace quill::test
