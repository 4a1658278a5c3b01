#pragma once

#include "molecule/KAtomInfo.h"

#include <cstdint>
#include <string_view>

// The fixed columns of the PDB records the reader takes: ATOM and HETATM
// (atoms) and CONECT (bonds). Columns are 1-based; a field that runs past the
// end of its line is read as far as the line goes, and a column the line does
// not reach counts as the byte 0.
namespace quill::pdb {

enum class Record : uint8_t { Other, Atom, Conect, Model };

// Columns 1-6 compared exactly (case-sensitive) with "ATOM  ", "HETATM",
// "CONECT" and "MODEL ".
[[nodiscard]] Record recordOf(std::string_view line);

// An ATOM or HETATM line as an atom: serial from columns 7-11, element code
// from columns 13-14, x, y, z from 31-38, 39-46, 47-54.
[[nodiscard]] KAtomInfo atomOf(std::string_view line);

// The alternate-location letter of an ATOM or HETATM line (column 17), or 0
// when the column is blank or missing.
[[nodiscard]] char alternateLocationOf(std::string_view line);

// Columns 13 and 14 as they stand: column 14 alone when column 13 is blank,
// otherwise (column 13 << 8) | column 14.
[[nodiscard]] int32_t elementCodeOf(std::string_view line);

// A CONECT line: the serial it is about (columns 7-11), and its partner
// fields 1-10 (columns 12-16, 17-21, ... 57-61).
inline constexpr int kConectPartnerFields = 10;
[[nodiscard]] int32_t conectSerial(std::string_view line);
// 1 <= field <= kConectPartnerFields.
[[nodiscard]] int32_t conectPartner(std::string_view line, int field);
// Fields 7 and 10 are the salt-bridge fields and give an aromatic-type bond
// ('a'); the others give single bonds ('s').
[[nodiscard]] int32_t conectBondType(int field);

} // namespace quill::pdb
