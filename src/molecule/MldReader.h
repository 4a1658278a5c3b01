#pragma once

#include <cstdint>

class KMolecule;
class KStr;

namespace quill {
class LineSource;
} // namespace quill

// Fills the molecule from an .mld file: a title line, the atom count, one
// line per atom (x, y, z, atom type), the bond count, one line per bond (two
// atom numbers). The molecule is emptied first and stays empty when the file
// cannot be opened. Always returns false; the molecule is the result.
bool readMld(KMolecule& molecule, const KStr& path);

namespace quill {

// The reading itself, from beginRead to endRead. A file shorter than its
// counts promise gives the atoms and bonds it holds.
void readMldLines(KMolecule& molecule, LineSource& lines);

// The element code of an .mld atom type: the atomic numbers of the first
// twenty elements except Li, Be, Ne and Ar; every other type gives 0.
[[nodiscard]] int32_t mldElementCode(int32_t atomType);

} // namespace quill
