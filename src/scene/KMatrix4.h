#pragma once

#include "scene/KVector4.h"

#include <array>

// A 4x4 float matrix stored row by row: element (row, column) is value
// 4 * row + column. Matrices act on column vectors (M * v), so the translation
// of an affine matrix is the fourth column.
//
// Every compound operation puts the new operation after the transformation the
// matrix already holds: M becomes Op * M, in world coordinates.
class KMatrix4 {
public:
    // A new matrix is the identity.
    KMatrix4() { setIdentity(); }

    // Stores sixteen values in row order.
    void set(const std::array<float, 16>& rowMajor) { values_ = rowMajor; }
    void setIdentity();
    [[nodiscard]] const std::array<float, 16>& values() const { return values_; }
    // 0 <= row, column <= 3.
    [[nodiscard]] float at(int row, int column) const { return values_[4 * row + column]; }

    // this * other.
    [[nodiscard]] KMatrix4 multiply(const KMatrix4& other) const;
    void translate(float tx, float ty, float tz);
    void scale(float sx, float sy, float sz);
    // Angles in radians; their sine and cosine are rounded to float.
    void rotateY(float angle);
    void rotateZ(float angle);
    // M * v over all four components.
    [[nodiscard]] KVector4 transform(const KVector4& v) const;

    // The matrix that carries the unit segment (0,0,0)-(0,0,1) onto from-to:
    // T(from) * Rz(azimuth) * Ry(polar) * S(1, 1, length). The local x axis
    // ends up along (cos polar cos azimuth, cos polar sin azimuth, -sin polar).
    // A segment of zero (or non-finite) length has no direction; it gets the
    // unrotated frame squashed to the point `from`, so everything built on it
    // stays finite.
    void setSegmentFrame(const KVector4& from, const KVector4& to);

private:
    // this = op * this.
    void applyAfter(const KMatrix4& op) { *this = op.multiply(*this); }

    std::array<float, 16> values_{};
};
