#pragma once

class KMolecule;

namespace quill {

// Where the 3D view's camera stands for a newly read molecule: its distance
// from the centre and its zoom angle in degrees (half the view angle).
struct CameraFit {
    double distance = 0.0;
    double zoomAngle = 0.0;
};

// The camera for a newly read molecule, for the window's view and the
// command line alike.
//
// The visible width grows with the molecule's X extent as the view has
// always fitted it: the zoom angle trunc(1.1 x extentX), at most 60 degrees,
// seen from 55. The camera stands at 55, or further out when the molecule
// would reach behind the eye or near it: at least its bounding radius (atom
// centres and their largest drawn radii) and a margin. From further out the
// zoom angle narrows to show the same width, to the tenth of a degree the
// zoom slider holds. Small molecules therefore keep their framing.
[[nodiscard]] CameraFit fitCamera(const KMolecule& molecule);

// How far the molecule reaches from its centre: the largest distance of an
// atom's centre plus the largest radius it is drawn with. Atoms whose
// position is no finite number are left out.
[[nodiscard]] double boundingRadius(const KMolecule& molecule);

} // namespace quill
