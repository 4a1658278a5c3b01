#pragma once

#include "molecule/KMolecule.h"

namespace quill::test {

// The number of objects buildScene must produce for a molecule in its current
// display mode: one per sphere, volume box and label, and per drawable bond
// one cylinder, one line object, or 20 pieces for bonds drawn as segmented
// line pairs. Bonds naming no atom count nothing.
int expectedObjectCount(const KMolecule& molecule);

} // namespace quill::test
