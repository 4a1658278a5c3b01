#include "app/CameraFit.h"

#include "molecule/ElementTable.h"
#include "molecule/KMolecule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quill {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;
// The view's own distance, from which the zoom angle follows the X extent.
constexpr double kFittedDistance = 55.0;
constexpr double kWidestZoom = 60.0;
// What lies nearer the eye than this is too near: the eye stands at least
// this far outside the molecule.
constexpr double kMargin = 10.0;

// The largest radius an element is drawn with in any mode (radii that are
// no finite number count as none).
float drawnRadiusOf(int32_t elementCode) {
    const KAtomProperty property = lookupAtomProperty(atomicNumberOf(elementCode));
    float largest = 0.0f;
    for (float radius : {property.radius, property.ballRadius})
        if (std::isfinite(radius) && radius > largest)
            largest = radius;
    return largest;
}

} // namespace

double boundingRadius(const KMolecule& molecule) {
    const MoleculeCentre& centre = molecule.centre;
    double farthest = 0.0;
    // Neighbouring atoms are mostly of one element: its radius is looked up
    // once for the run.
    int32_t lastElement = 0;
    float lastRadius = drawnRadiusOf(0);
    for (const KAtomInfo& atom : molecule.atoms().Items()) {
        const double distance = std::hypot(double(atom.x) - centre.x, double(atom.y) - centre.y,
                                           double(atom.z) - centre.z);
        if (!std::isfinite(distance))
            continue;
        if (atom.element != lastElement) {
            lastElement = atom.element;
            lastRadius = drawnRadiusOf(atom.element);
        }
        farthest = std::max(farthest, distance + double(lastRadius));
    }
    return farthest;
}

CameraFit fitCamera(const KMolecule& molecule) {
    const double zoom = std::min(std::trunc(double(molecule.extentX()) * 1.1), kWidestZoom);
    const double distance = boundingRadius(molecule) + kMargin;
    if (!(distance > kFittedDistance))
        return {kFittedDistance, zoom};
    const double halfWidth = kFittedDistance * std::tan(zoom * kDegrees);
    const double tenths = std::round(std::atan(halfWidth / distance) / kDegrees * 10.0);
    // The zoom slider holds a tenth of a degree at least.
    return {distance, std::max(tenths, 1.0) / 10.0};
}

} // namespace quill
