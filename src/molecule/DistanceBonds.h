#pragma once

#include "molecule/KBondInfo.h"

#include <vector>

class KMolecule;

namespace quill {

// Bonds found by distance, for files that list few bonds or none (most
// proteins carry bonds for their ligands at most).
//
// Two atoms are bonded when their distance lies above kShortestBond and
// below the sum of their covalent radii (from the element table) and
// kBondTolerance. Atoms of overlaid copies that are never present together
// (AtomVariant) do not bond to each other, an atom whose element has no
// covalent radius bonds with nothing, and neither does one whose position is
// no finite number. A hydrogen takes one bond at most: to its nearest
// partner (the lower index of two as near), and to another hydrogen only
// when each is the other's nearest; none when the file lists a bond for it.
// The bonds the file lists stay as they are, and none of them is found
// again.
//
// The result holds only the bonds found, as single bonds ('s'), ordered by
// their first atom and then their second (first < second, 1-based).
[[nodiscard]] std::vector<KBondInfo> findBondsByDistance(const KMolecule& molecule);

namespace distancebonds {
inline constexpr float kShortestBond = 0.4f;
inline constexpr float kBondTolerance = 0.45f;
// Atoms are sorted into cells about as wide as the longest bond most of them
// can make, so that each is measured against the atoms of a few cells
// around it only. No matter packs more than a few dozen atoms into such a
// cell; atoms of a cell holding more than this lie on top of each other (a
// broken file) and are left without distance bonds, which keeps the search
// linear in time.
inline constexpr int kMostAtomsPerCell = 256;
} // namespace distancebonds

} // namespace quill
