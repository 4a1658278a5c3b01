#pragma once

#include "molecule/KMolecule.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quill::test {

// The bonds of a molecule as (atom1, atom2, type) triples, for comparing
// with a literal list.
using BondTriple = std::array<int32_t, 3>;

inline std::vector<BondTriple> bondList(const KMolecule& molecule) {
    std::vector<BondTriple> bonds;
    for (const KBondInfo& bond : molecule.bonds().Items())
        bonds.push_back({bond.atom1, bond.atom2, bond.bondType});
    return bonds;
}

} // namespace quill::test
