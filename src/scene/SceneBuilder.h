#pragma once

#include "molecule/Forward.h"
#include "scene/Forward.h"

// Rebuilds the scene from the molecule for its display flags: spheres, volume
// boxes and labels per atom, then lines or cylinders per bond, each its own
// object. Atom colours and radii come from the element table. Positions are
// taken relative to the molecule's centre, so the molecule is drawn around the
// origin. Bonds naming an atom outside 1..atom count are skipped.
//
// (The builder lives with the scene rather than in the molecule: the molecule
// layer does not know what a scene is.)

namespace quill {

// Where the bonds of a build come from: the file alone, or the file and
// those found by distance (findBondsByDistance), drawn as single bonds
// after the file's.
enum class BondSource { File, FileAndDistance };

// What a build takes besides the molecule and its display flags.
struct BuildOptions {
    BondSource bonds = BondSource::File;
};

} // namespace quill

void buildScene(const KMolecule& molecule, KScene3D& scene,
                const quill::BuildOptions& options = {});
