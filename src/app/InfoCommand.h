#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class KMolecule;

namespace quill {

// `quilloscope --info FILE [--bonds file|distance]`: reads the file with the
// reader its extension selects and prints a summary of the molecule as one
// JSON object on standard output; no window is opened. With "--bonds
// distance" the bonds found by distance (covalent radii from atoms.ini) join
// the file's, and "bonds_by_distance" tells how many they are. Exit status 0
// when the file was read, 1 when it could not be (the summary of the empty
// molecule is printed and a one-line reason goes to standard error), 2 for an
// unsupported extension, a missing file name or a bad option.
int runInfoCommand(std::span<const std::string_view> arguments);

// The summary: format, counts, centre, bounds and X extent, element and
// bond-type histograms (code -> count), the first five and the last atoms as
// [x, y, z, element, serial] and bonds as [atom1, atom2, type]. Centre and
// bounds are null without atoms. The count of bonds found by distance, when
// given, follows the bond count.
[[nodiscard]] std::string moleculeInfoJson(const KMolecule& molecule, std::string_view format,
                                           std::optional<size_t> bondsByDistance = std::nullopt);

} // namespace quill
