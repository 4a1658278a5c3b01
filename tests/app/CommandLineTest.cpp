/*
 * Checks the exit statuses of the command-line entry point: help and version print to standard
 * output and return 0, and an unknown option returns 2.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

int run(std::vector<std::string_view> arguments) {
    return quill::runCommandLine(arguments);
}

TEST(CommandLine, HelpAndVersionSucceedAndUnknownOptionsFail) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--version"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Molecule Quilloscope"), std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--no-such-option"}), 2);
    // The captured error text is read and dropped so the capture is closed and the complaint stays
    // out of the test log.
    testing::internal::GetCapturedStderr();
}

} // namespace
