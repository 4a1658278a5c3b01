#pragma once

// A point or direction of the scene. Every vertex and normal the scene stores
// has w = 1.0; the default value is the origin as a point.
struct KVector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

static_assert(sizeof(KVector4) == 16);

// Rotations of a direction used to tilt cone normals. The angle is in radians;
// its sine and cosine are rounded to float before use. The result has w = 1.0.
//   rotateVectorY: (c*x + s*z, y, c*z - s*x)
//   rotateVectorZ: (c*x + s*y, c*y - s*x, z)
KVector4 rotateVectorY(const KVector4& v, float angle);
KVector4 rotateVectorZ(const KVector4& v, float angle);
