/*
 * Rotates a direction about the y or z axis by an angle in radians, using float-rounded sine and
 * cosine.
 */
#include "scene/KVector4.h"

#include "scene/SceneAngles.h"

KVector4 rotateVectorY(const KVector4& v, float angle) {
    const float c = quill::floatCos(angle);
    const float s = quill::floatSin(angle);
    return {c * v.x + s * v.z, v.y, c * v.z - s * v.x, 1.0f};
}

KVector4 rotateVectorZ(const KVector4& v, float angle) {
    const float c = quill::floatCos(angle);
    const float s = quill::floatSin(angle);
    // A positive angle turns x toward -y, so the cone passes negative degrees to follow its ring.
    return {c * v.x + s * v.y, c * v.y - s * v.x, v.z, 1.0f};
}
