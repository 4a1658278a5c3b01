#include "app/CommandLine.h"

#include "app/InfoCommand.h"

#include <cstdio>

namespace quill {
namespace {

constexpr std::string_view kUsage =
    "Usage: quilloscope [OPTIONS] [FILE]\n"
    "\n"
    "Molecule Quilloscope, a viewer for molecular structures\n"
    "(PDB .pdb/.ent, HyperChem .hin, MDL molfile .mol, .mld).\n"
    "\n"
    "Options:\n"
    "  --help       show this text and exit\n"
    "  --version    show the program version and exit\n"
    "  --info FILE  read FILE and print a summary of the molecule as JSON\n";

void printText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

} // namespace

int runCommandLine(std::span<const std::string_view> arguments) {
    if (!arguments.empty() && arguments.front() == "--info")
        return runInfoCommand(arguments.subspan(1));
    for (std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            printText(stdout, kUsage);
            return 0;
        }
        if (argument == "--version") {
            std::printf("Molecule Quilloscope %s\n", QUILL_VERSION);
            return 0;
        }
        if (argument.starts_with("-")) {
            std::fprintf(stderr, "quilloscope: unknown option '%.*s' (see --help)\n",
                         int(argument.size()), argument.data());
            return 2;
        }
    }
    std::fprintf(stderr, "quilloscope: the viewer window is not built yet; see --help\n");
    return 1;
}

} // namespace quill
