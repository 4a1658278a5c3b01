/*
 * Hands every argument after the program name to runCommandLine and returns its status.
 */
#include "app/CommandLine.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return quill::runCommandLine(arguments);
}
