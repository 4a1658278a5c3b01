/*
 * Cuts a triangle against either the four viewport sides or the near plane, keeping the pieces in
 * a fixed array of triangles with a validity flag each. An Init call picks the planes and the
 * colour form and empties the list; Add stores the triangle; Clip then runs one pass per plane,
 * and each pass cuts the triangles still valid at its start, so later planes see the pieces of
 * earlier ones. Entries that were cut away stay in the list with their flag cleared, so callers
 * reading Count and At must skip them through IsValid.
 */
#include "raster/KClipList.h"

namespace {

// Axis 0 gives x, 1 gives y, and any other value gives z.
float coordinate(const KVector4& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// A point exactly on the plane counts as inside for both kinds of plane.
bool isInside(const KVector4& v, float value, int axis, bool keepsGreater) {
    const float c = coordinate(v, axis);
    return keepsGreater ? c >= value : c <= value;
}

} // namespace

void KClipList::InitViewport(float xMin, float xMax, float yMin, float yMax, KClipForm form) {
    mode_ = Mode::Viewport;
    form_ = form;
    xMin_ = xMin;
    xMax_ = xMax;
    yMin_ = yMin;
    yMax_ = yMax;
    Clear();
}

void KClipList::InitNearPlane(float nearZ, float farZ, KClipForm form) {
    mode_ = Mode::NearPlane;
    form_ = form;
    near_ = nearZ;
    far_ = farZ;
    Clear();
}

void KClipList::Clear() {
    count_ = 0;
    // Every flag is reset, not only those below the old count, so entries left over from an
    // earlier triangle cannot read as valid.
    valid_.fill(0);
    changed_ = false;
}

bool KClipList::Add(const std::array<KVector4, 3>& position,
                    const std::array<quill::FloatColour, 3>& colour) {
    if (count_ >= kCapacity)
        return false;
    Triangle& triangle = triangles_[size_t(count_)];
    for (size_t i = 0; i < 3; ++i) {
        // The stored w is set to 1 whatever the caller passed; cut points are given w = 1 as well.
        triangle.position[i] = {position[i].x, position[i].y, position[i].z, 1.0f};
        triangle.colour[i] =
            form_ == KClipForm::PositionsAndColours ? colour[i] : quill::FloatColour{};
    }
    valid_[size_t(count_)] = 1;
    ++count_;
    return true;
}

// Only the first entry is tested, the single triangle Clip expects; in near-plane mode only z
// against the near value is checked.
bool KClipList::QuickAccept() const {
    const Triangle& first = triangles_[0];
    for (const KVector4& v : first.position) {
        if (mode_ == Mode::Viewport) {
            if (!(v.x >= xMin_ && v.x <= xMax_ && v.y >= yMin_ && v.y <= yMax_))
                return false;
        } else if (!(v.z >= near_)) {
            return false;
        }
    }
    return true;
}

bool KClipList::Clip() {
    changed_ = false;
    // An empty list gives false without running any plane.
    if (count_ < 1)
        return false;
    if (QuickAccept())
        return true;
    if (mode_ == Mode::Viewport) {
        ClipAgainst({0, xMin_, true});
        ClipAgainst({0, xMax_, false});
        ClipAgainst({1, yMin_, true});
        ClipAgainst({1, yMax_, false});
    } else {
        ClipAgainst({2, near_, true});
    }
    // A piece kept by one plane may be dropped by a later one, so the result is true only while
    // some flag is still set.
    for (int i = 0; i < count_; ++i)
        if (valid_[size_t(i)])
            return true;
    return false;
}

void KClipList::ClipAgainst(const Plane& plane) {
    // Triangles this pass appends are already on the inside of the plane.
    const int countAtStart = count_;
    for (int i = 0; i < countAtStart; ++i)
        if (valid_[size_t(i)])
            ClipTriangle(i, plane);
}

void KClipList::ClipTriangle(int index, const Plane& plane) {
    Triangle& triangle = triangles_[size_t(index)];
    std::array<bool, 3> inside{};
    int insideCount = 0;
    for (size_t i = 0; i < 3; ++i) {
        inside[i] = isInside(triangle.position[i], plane.value, plane.axis, plane.keepsGreater);
        insideCount += inside[i] ? 1 : 0;
    }
    if (insideCount == 3)
        return;
    changed_ = true;
    if (insideCount == 0) {
        valid_[size_t(index)] = 0;
        return;
    }
    // Rotate so that the lone vertex (inside for k = 1, outside for k = 2)
    // comes first; rotation keeps the winding.
    const bool loneIsInside = insideCount == 1;
    // This stops at the first vertex of the lone kind; with one or two vertices inside there is
    // exactly one, and the bound of 2 is reached only when it is the last vertex.
    int steps = 0;
    while (steps < 2 && inside[size_t(steps)] != loneIsInside)
        ++steps;
    const Triangle t = Rotated(triangle, steps);
    const auto cut = [&](int to) {
        const KVector4& a = t.position[0];
        const KVector4& b = t.position[size_t(to)];
        const float ca = coordinate(a, plane.axis);
        // The fraction of the way from the lone vertex to the other where the plane is met: for x
        // >= 0 with a.x = -2 and b.x = 6, tCut = (0 + 2) / (6 + 2) = 0.25, giving x = 0. The two
        // vertices lie on opposite sides, so the divisor is not zero.
        const float tCut = (plane.value - ca) / (coordinate(b, plane.axis) - ca);
        return std::make_pair(CutPosition(a, b, tCut),
                              CutColour(t.colour[0], t.colour[size_t(to)], tCut));
    };
    const auto [i1, c1] = cut(1);
    const auto [i2, c2] = cut(2);
    if (loneIsInside) {
        triangle.position = {t.position[0], i1, i2};
        triangle.colour = {t.colour[0], c1, c2};
        return;
    }
    // The kept region is the quadrilateral i1, t1, t2, i2; it becomes t1, t2, i1 here and i1, t2,
    // i2 below, both in the original winding.
    triangle.position = {t.position[1], t.position[2], i1};
    triangle.colour = {t.colour[1], t.colour[2], c1};
    if (count_ < kCapacity) {
        Triangle& added = triangles_[size_t(count_)];
        added.position = {i1, t.position[2], i2};
        added.colour = {c1, t.colour[2], c2};
        valid_[size_t(count_)] = 1;
        ++count_;
    }
}

KClipList::Triangle KClipList::Rotated(const Triangle& triangle, int steps) const {
    Triangle result;
    for (size_t i = 0; i < 3; ++i) {
        const size_t from = (i + size_t(steps)) % 3;
        result.position[i] = triangle.position[from];
        result.colour[i] = triangle.colour[from];
    }
    return result;
}

KVector4 KClipList::CutPosition(const KVector4& from, const KVector4& to, float t) const {
    return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
            from.z + t * (to.z - from.z), 1.0f};
}

quill::FloatColour KClipList::CutColour(const quill::FloatColour& from,
                                        const quill::FloatColour& to, float t) const {
    // In the positions form every colour is zero, cut points included.
    if (form_ != KClipForm::PositionsAndColours)
        return {};
    return {from.red + t * (to.red - from.red), from.green + t * (to.green - from.green),
            from.blue + t * (to.blue - from.blue)};
}
