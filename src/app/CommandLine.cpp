/*
 * Chooses the command-line mode and returns the process exit code. "--info" is recognised only as
 * the first argument and hands the rest to runInfoCommand. Otherwise the arguments are scanned
 * left to right, and the first of --help, --render or --version acts. Any other dash argument
 * exits with 2, and a run that names no mode exits with 1.
 */
#include "app/CommandLine.h"

#include "app/InfoCommand.h"
#include "app/RenderCommand.h"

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
    "  --info FILE [--bonds file|distance]\n"
    "               read FILE and print a summary of the molecule as JSON;\n"
    "               with --bonds distance, with the bonds found by distance\n";

void printText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void printUsage() {
    printText(stdout, kUsage);
    printText(stdout, kRenderUsage);
}

} // namespace

int runCommandLine(std::span<const std::string_view> arguments) {
    // Anywhere else, "--info" counts as an unknown option and exits with 2.
    if (!arguments.empty() && arguments.front() == "--info")
        return runInfoCommand(arguments.subspan(1));
    // Plain file arguments are skipped here. If no mode appears, the scan ends in the "not built
    // yet" exit.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            printUsage();
            return 0;
        }
        // Everything after --render belongs to it.
        if (argument == "--render")
            return runRenderCommand(arguments.subspan(i + 1));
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
