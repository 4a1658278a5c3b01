#pragma once

#include <cstdint>
#include <string_view>

class KMolecule;
class KStr;

namespace quill {

class ReadProgress;

// The molecule file formats, told apart by the file name's extension.
enum class MoleculeFormat : uint8_t { Unsupported, Pdb, Hin, Mol, Mld };

// The format of a file name's extension (from the last dot of the name),
// compared in capitals: ".PDB" and ".ENT" are PDB files, ".HIN", ".MOL" and
// ".MLD" the others. Anything else, or no extension, is Unsupported.
[[nodiscard]] MoleculeFormat moleculeFormatOf(const KStr& path);

// "pdb", "hin", "mol", "mld", or "" for Unsupported.
[[nodiscard]] std::string_view moleculeFormatName(MoleculeFormat format);

// Reads a molecule file with the reader its extension selects, which empties
// and refills the molecule (an empty molecule when the file cannot be read).
// Only the PDB reader reports progress. An unsupported extension leaves the
// molecule as it was. Returns the format used.
MoleculeFormat readMoleculeFile(KMolecule& molecule, const KStr& path, ReadProgress* progress);

} // namespace quill
