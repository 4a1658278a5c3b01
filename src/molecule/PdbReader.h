#pragma once

class KMolecule;
class KStr;

namespace quill {
class LineSource;
class ReadProgress;
} // namespace quill

// Fills the molecule from a Protein Data Bank file (.pdb, .ent): atoms from
// the ATOM and HETATM records, bonds from the CONECT records, everything else
// skipped. The molecule is emptied first and stays empty when the file cannot
// be opened. Progress goes to `progress` when one is given: ReadProgress::kBegin
// before the file is opened, a percentage every 20 lines of the reading pass,
// ReadProgress::kEnd at the end (also after a failed open). Always returns
// false; the molecule is the result.
bool readPdb(KMolecule& molecule, const KStr& path, quill::ReadProgress* progress);

namespace quill {

// The reading itself, from beginRead to endRead: a first pass counts the
// records of interest (the base of the percentages), a second one adds the
// atoms and bonds. CONECT records find only atoms read before them.
void readPdbLines(KMolecule& molecule, LineSource& lines, ReadProgress* progress);

} // namespace quill
