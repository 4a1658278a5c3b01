/*
 * Checks writeWholeFile: a second write replaces a longer older file, and a write cut short by a
 * file-size limit returns false and leaves no file behind.
 */
#include "PictureTools.h"

#include "framework/imaging/FileOutput.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// Caps the size of files this process may write, so that a write fails
// part-way as on a full disk (the signal such writes raise is ignored
// meanwhile). Restores both on destruction.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        // SIGXFSZ is ignored first; by default, going over the limit would end the test process
        // instead of making the write fail.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit capped = previous_;
        // Only the soft limit is lowered and the hard limit is kept, so the destructor may raise
        // it back.
        capped.rlim_cur = bytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;
    [[nodiscard]] bool Applied() const { return applied_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool applied_ = false;
};

TEST(FileOutput, WritesTheBytesReplacingAnOlderFile) {
    const quill::test::ScratchFolder folder;
    const std::string file = folder.File("out.bin");
    // The first file is 5000 bytes, so the 3-byte write must truncate it and not merely overwrite
    // its start.
    ASSERT_TRUE(quill::imaging::writeWholeFile(file, std::vector<uint8_t>(5000, 7)));
    const std::vector<uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(quill::imaging::writeWholeFile(file, bytes));
    EXPECT_EQ(quill::test::readFile(file), bytes);
}

TEST(FileOutput, AWriteThatFailsPartWayLeavesNoFile) {
    const quill::test::ScratchFolder folder;
    const std::string file = folder.File("cut.bin");
    bool written = true;
    {
        // Scoped, so the limit and the signal handler are restored before the checks below run.
        const FileSizeCap cap(1000);
        if (!cap.Applied())
            GTEST_SKIP() << "the file size limit cannot be set here";
        written = quill::imaging::writeWholeFile(file, std::vector<uint8_t>(100000, 1));
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
