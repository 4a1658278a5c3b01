/*
 * Counts the objects a test expects a built scene to hold, using a molecule's display flags: one
 * per atom for each set flag among spheres, volumes and labels, plus per-bond counts when bonds
 * are shown.
 */
#include "SceneCounts.h"

namespace quill::test {

namespace {

int objectsPerBond(const KMolecule& molecule, const KBondInfo& bond) {
    // Atom indices start at 1, so with 3 atoms an index of 0 or 4 drops the bond.
    const auto drawable = [&](int index) { return index >= 1 && index <= molecule.atomCount(); };
    if (!drawable(bond.atom1) || !drawable(bond.atom2))
        return 0;
    if ((molecule.displayFlags & displayFlag::kBondLines) == 0)
        return 1;
    switch (static_cast<BondType>(bond.bondType)) {
    case BondType::Single:
    case BondType::Double:
    case BondType::Triple:
        return 1;
    default:
        return 20;
    }
}

} // namespace

int expectedObjectCount(const KMolecule& molecule) {
    const int flags = molecule.displayFlags;
    int perAtom = 0;
    for (int bit : {displayFlag::kSpheres, displayFlag::kVolumes, displayFlag::kLabels})
        perAtom += (flags & bit) != 0 ? 1 : 0;
    int count = perAtom * molecule.atomCount();
    if ((flags & displayFlag::kBonds) != 0) {
        for (const KBondInfo& bond : molecule.bonds().Items())
            count += objectsPerBond(molecule, bond);
    }
    return count;
}

} // namespace quill::test
