#pragma once

class KMolecule;
class KStr;

namespace quill {
class LineSource;
} // namespace quill

// Fills the molecule from an MDL molfile (.mol, fixed-column V2000 layout):
// the counts line after the three header lines, then that many atom lines
// and bond lines. The molecule is emptied first and stays empty when the
// file cannot be opened. Always returns false; the molecule is the result.
bool readMol(KMolecule& molecule, const KStr& path);

namespace quill {

// The reading itself, from beginRead to endRead. A file shorter than its
// counts promise gives the atoms and bonds it holds; bond indices are kept as
// written, whether or not they name an atom.
void readMolLines(KMolecule& molecule, LineSource& lines);

} // namespace quill
