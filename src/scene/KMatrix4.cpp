/*
 * Builds and combines row-major 4x4 float matrices. Each compound operation fills a fresh identity
 * with a few elements and left-multiplies it onto the held matrix, so operations take effect in
 * the order they are called. setSegmentFrame chains scale, two rotations and a translation to
 * carry the unit z segment onto a given segment.
 */
#include "scene/KMatrix4.h"

#include "scene/SceneAngles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void KMatrix4::setIdentity() {
    set({1, 0, 0, 0, //
         0, 1, 0, 0, //
         0, 0, 1, 0, //
         0, 0, 0, 1});
}

KMatrix4 KMatrix4::multiply(const KMatrix4& other) const {
    KMatrix4 product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            // Each product element is summed in float with k ascending, so results depend on this
            // exact order.
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * other.at(k, column);
            product.values_[4 * row + column] = sum;
        }
    }
    return product;
}

void KMatrix4::translate(float tx, float ty, float tz) {
    KMatrix4 op;
    // Elements 3, 7 and 11 form the fourth column, which is the translation for column vectors.
    op.values_[3] = tx;
    op.values_[7] = ty;
    op.values_[11] = tz;
    applyAfter(op);
}

void KMatrix4::scale(float sx, float sy, float sz) {
    KMatrix4 op;
    op.values_[0] = sx;
    op.values_[5] = sy;
    op.values_[10] = sz;
    applyAfter(op);
}

void KMatrix4::rotateY(float angle) {
    const float c = quill::floatCos(angle);
    const float s = quill::floatSin(angle);
    KMatrix4 op;
    op.set({c, 0, s, 0,  //
            0, 1, 0, 0,  //
            -s, 0, c, 0, //
            0, 0, 0, 1});
    applyAfter(op);
}

void KMatrix4::rotateZ(float angle) {
    const float c = quill::floatCos(angle);
    const float s = quill::floatSin(angle);
    KMatrix4 op;
    op.set({c, -s, 0, 0, //
            s, c, 0, 0,  //
            0, 0, 1, 0,  //
            0, 0, 0, 1});
    applyAfter(op);
}

KVector4 KMatrix4::transform(const KVector4& v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = 0.0f;
        for (int k = 0; k < 4; ++k)
            out[row] += at(row, k) * in[k];
    }
    return {out[0], out[1], out[2], out[3]};
}

void KMatrix4::setSegmentFrame(const KVector4& from, const KVector4& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    // The squares are summed in double so that long segments cannot overflow
    // before the root is taken.
    const auto length = static_cast<float>(
        std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz));

    // Since each step is applied after the previous ones, calling scale, rotateY, rotateZ,
    // translate in this order yields T * Rz * Ry * S.
    setIdentity();
    // The negated comparison also catches a NaN length. The zero z scale collapses the unit
    // segment onto its start, which is then moved to `from`.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        scale(1.0f, 1.0f, 0.0f);
        translate(from.x, from.y, from.z);
        return;
    }
    scale(1.0f, 1.0f, length);
    // Rounding can never push |dz| above the length, but asin must not see
    // a value outside [-1, 1] even then.
    const double cosPolar = std::clamp(double(dz / length), -1.0, 1.0);
    // pi/2 - asin(dz/length) is the angle from +z. A segment along +z gives 0 (no tilt); a segment
    // lying in the xy plane gives pi/2.
    rotateY(static_cast<float>(std::numbers::pi / 2 - std::asin(cosPolar)));
    // For a segment along z, dx = dy = 0 and atan2 gives 0, so no azimuth turn is applied.
    rotateZ(static_cast<float>(std::atan2(double(dy), double(dx))));
    translate(from.x, from.y, from.z);
}
