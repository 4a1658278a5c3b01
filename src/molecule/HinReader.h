#pragma once

class KMolecule;
class KStr;

namespace quill {
class LineSource;
} // namespace quill

// Fills the molecule from a HyperChem file (.hin): one atom per "atom" line,
// and one bond for every neighbour an atom line lists (so a bond between two
// atoms is stored twice, once from each end). Every other line is skipped.
// The molecule is emptied first and stays empty when the file cannot be
// opened. Always returns false; the molecule is the result.
bool readHin(KMolecule& molecule, const KStr& path);

namespace quill {

// The reading itself, from beginRead to endRead.
//
// Atoms are numbered by their position among all atom lines of the file. A
// file numbers its atoms per molecule ("mol N" ... "endmol N") and restarts
// with each one, so a neighbour number counts from the first atom of its own
// molecule: it is offset by the atoms read before the molecule's "mol" line.
// For a file with one molecule that is the file's own numbering.
void readHinLines(KMolecule& molecule, LineSource& lines);

} // namespace quill
