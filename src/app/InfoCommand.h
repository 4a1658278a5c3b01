#pragma once

#include <span>
#include <string>
#include <string_view>

class KMolecule;

namespace quill {

// `quilloscope --info FILE`: reads the file with the reader its extension
// selects and prints a summary of the molecule as one JSON object on
// standard output; no window is opened. Exit status 0 when the file was read,
// 1 when it could not be (the summary of the empty molecule is printed and a
// one-line reason goes to standard error), 2 for an unsupported extension or
// a missing file name.
int runInfoCommand(std::span<const std::string_view> arguments);

// The summary: format, counts, centre, bounds and X extent, element and
// bond-type histograms (code -> count), the first five and the last atoms as
// [x, y, z, element, serial] and bonds as [atom1, atom2, type]. Centre and
// bounds are null without atoms.
[[nodiscard]] std::string moleculeInfoJson(const KMolecule& molecule, std::string_view format);

} // namespace quill
