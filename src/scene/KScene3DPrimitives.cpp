#include "scene/KScene3D.h"

#include "base/KStr.h"
#include "scene/SceneAngles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The primitive generators. Each appends one object (the segmented lines one
// per piece) and writes only into it, so V, the index of the first vertex a
// primitive adds, is always 1 and N, that of its first normal, too.

namespace {

constexpr int kFirstIndex = 1;
constexpr int kDefaultConeStep = 10;
constexpr int kFullCircle = 360;

KVector4 plus(const KVector4& a, const KVector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, 1.0f};
}

KVector4 minus(const KVector4& a, const KVector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 1.0f};
}

KVector4 scaled(const KVector4& v, float factor) {
    return {v.x * factor, v.y * factor, v.z * factor, 1.0f};
}

KVector4 divided(const KVector4& v, float divisor) {
    return {v.x / divisor, v.y / divisor, v.z / divisor, 1.0f};
}

// A cone step in whole degrees that divides the full circle, so that the ring
// closes on itself and the side triangles of the last step name vertices that
// exist: 0 (and any step below) means the default, and other steps are
// narrowed to the nearest divisor of 360 not above them.
int coneStep(int angleStep) {
    if (angleStep <= 0)
        return kDefaultConeStep;
    int step = std::min(angleStep, kFullCircle);
    while (kFullCircle % step != 0)
        --step;
    return step;
}

// The point at angle degrees on the circle of radius r around the local z
// axis, at height z.
KVector4 onCircle(float r, int64_t degrees, float z) {
    const float radians = quill::degreesToRadians(double(degrees));
    return {r * quill::floatCos(radians), r * quill::floatSin(radians), z, 1.0f};
}

} // namespace

void KScene3D::AddSegment(const KVector4& a, const KVector4& b, const KColor3& material) {
    if (!AppendObject(2, 3))
        return;
    tail_->material = material;
    AddVertex(a);
    AddVertex(b);
    AddLine(kFirstIndex, kFirstIndex + 1, KColor3{});
}

void KScene3D::AddLabel(const KVector4& point, const KColor3& material, const KStr& text,
                        int font, int size, int align) {
    if (!AppendObject(2, 8))
        return;
    tail_->material = material;
    const int textIndex = AddLabelText(text);
    AddVertex(point);
    AddLabelCommand(kFirstIndex, textIndex, font, size, align, KColor3{});
}

void KScene3D::AddSphere(const KVector4& centre, float radius, const KColor3& material) {
    if (!AppendObject(3, 5))
        return;
    tail_->material = material;
    AddVertex(centre);
    AddVertex(plus(centre, {0, 0, radius, 1}));
    AddVertex(plus(centre, {radius, 0, 0, 1}));
    constexpr int v = kFirstIndex;
    WriteWholeCommand(quill::opcode::kSphere, material, {v, v + 1, v + 2});
}

void KScene3D::AddVolumeBox(const KVector4& centre, const KVector4& axisA, const KVector4& axisB,
                            const KVector4& axisC, const KColor3& material, int slot, int type) {
    constexpr int kVertices = 12;
    if (!AppendObject(kVertices, 15))
        return;
    tail_->material = material;
    // Corners as centre + (+-A) + (+-B) + (+-C), summed in that order.
    const auto corner = [&](float signA, float signB, float signC) {
        return plus(plus(plus(centre, scaled(axisA, signA)), scaled(axisB, signB)),
                    scaled(axisC, signC));
    };
    for (const KVector4& vertex :
         {centre, plus(centre, axisC), plus(centre, axisA), plus(centre, axisB),
          corner(1, 1, 1), corner(1, -1, 1), corner(-1, 1, 1), corner(-1, -1, 1),
          corner(1, 1, -1), corner(1, -1, -1), corner(-1, 1, -1), corner(-1, -1, -1)})
        AddVertex(vertex);
    // The box command never carries a material block: the renderer reads its
    // operands straight after the command word.
    AddWord(quill::opcode::kVolumeBox);
    for (int i = 0; i < kVertices; ++i)
        AddWord(kFirstIndex + i);
    AddWord(slot);
    AddWord(type);
    ++tail_->commandCount;
    MarkChanged();
}

void KScene3D::AddCone(float r0, float r1, const KColor3& material, int angleStep,
                       quill::ConeShading shading) {
    const bool smooth = shading == quill::ConeShading::Smooth;
    const int step = coneStep(angleStep);
    const int steps = kFullCircle / step;
    // The arrays get exactly what the cone writes. A rough first guess would
    // fall short by hundreds of words once the triangles carry material
    // blocks, and growing in small steps from there would copy the stream
    // dozens of times for every cylinder of a scene.
    const int capTriangles = ((r0 != 0.0f) ? steps : 0) + ((r1 != 0.0f) ? steps : 0);
    const int commandWord = 1 + material.blockLength();
    const int sideWords = commandWord + (smooth ? 6 : 3);
    const int vertexCount = 2 + 2 * (steps + 1);
    if (!AppendObject(vertexCount, capTriangles * (commandWord + 3) + 2 * steps * sideWords))
        return;
    if (!smooth)
        tail_->normals.RemoveAll();
    tail_->material = material;

    const int bottomCentre = kFirstIndex;
    const int topCentre = kFirstIndex + 1;
    AddVertex(transform.transform({0, 0, 0, 1}));
    AddVertex(transform.transform({0, 0, 1, 1}));

    // The side normal leans by the slope of the side; before the frame it is
    // (cos t cos slope, sin t cos slope, -sin slope) at ring angle t.
    const auto slope = static_cast<float>(std::atan2(double(r1 - r0), 1.0));
    const KVector4 leaning = rotateVectorY({1, 0, 0, 1}, slope);
    for (int k = 0; k <= steps; ++k) {
        const int degrees = k * step;
        const KVector4 normal = rotateVectorZ(leaning, quill::degreesToRadians(-degrees));
        for (const KVector4& point : {onCircle(r0, degrees, 0.0f), onCircle(r1, degrees, 1.0f)}) {
            const KVector4 placed = transform.transform(point);
            AddVertex(placed);
            // Normals go through the frame as differences of placed points;
            // they are not renormalised.
            if (smooth)
                AddNormal(minus(transform.transform(plus(point, normal)), placed));
        }
    }

    // Ring position k has bottom vertex b(k), top vertex t(k) and, when
    // smooth, the normals nb(k), nt(k).
    const auto b = [](int k) { return kFirstIndex + 2 + 2 * k; };
    const auto t = [](int k) { return kFirstIndex + 3 + 2 * k; };
    const auto nb = [](int k) { return kFirstIndex + 2 * k; };
    const auto nt = [](int k) { return kFirstIndex + 2 * k + 1; };
    if (r0 != 0.0f) {
        for (int k = 0; k < steps; ++k)
            AddTriangle(bottomCentre, b(k + 1), b(k), material);
    }
    if (r1 != 0.0f) {
        for (int k = 0; k < steps; ++k)
            AddTriangle(topCentre, t(k), t(k + 1), material);
    }
    for (int k = 0; k < steps; ++k) {
        if (smooth) {
            AddShadedTriangle(b(k), t(k + 1), t(k), nb(k), nt(k + 1), nt(k), material);
            AddShadedTriangle(b(k), b(k + 1), t(k + 1), nb(k), nb(k + 1), nt(k + 1), material);
        } else {
            AddTriangle(b(k), t(k + 1), t(k), material);
            AddTriangle(b(k), b(k + 1), t(k + 1), material);
        }
    }
}

void KScene3D::AddCylinder(const KVector4& from, const KVector4& to, float radius,
                           const KColor3& material, int angleStep) {
    transform.setSegmentFrame(from, to);
    AddCone(radius, radius, material, angleStep, quill::ConeShading::Smooth);
}

void KScene3D::AddLineRing(float r, int n, int startAngle, const KColor3& objectMaterial,
                           const KColor3& evenLines, const KColor3& oddLines) {
    if (n < 1)
        return;
    // More lines than degrees cannot be told apart: the step is at least one
    // degree, so at most 360 lines come out.
    const int lines = std::min(n, kFullCircle);
    if (!AppendObject(2 * lines + 3, 3 * lines))
        return;
    tail_->material = objectMaterial;
    const int step = std::max(kFullCircle / lines, 1);
    const int64_t endAngle = int64_t(startAngle) + kFullCircle;
    int written = 0;
    for (int64_t degrees = startAngle; degrees < endAngle; degrees += step) {
        AddVertex(transform.transform(onCircle(r, degrees, 0.0f)));
        AddVertex(transform.transform(onCircle(r, degrees, 1.0f)));
        ++written;
    }
    for (int i = 0; i < written; ++i) {
        const int from = kFirstIndex + 2 * i;
        AddLine(from, from + 1, i % 2 == 0 ? evenLines : oddLines);
    }
}

void KScene3D::AddParallelLines(float r, int n, const KColor3& material) {
    // The lines carry no block of their own: they take the object's material.
    AddLineRing(r, n, 0, material, KColor3{}, KColor3{});
}

void KScene3D::AddBondLines(const KVector4& from, const KVector4& to, float r, int n,
                            const KColor3& material) {
    transform.setSegmentFrame(from, to);
    AddParallelLines(r, n, material);
}

void KScene3D::AddAlternatingLines(float r, int n, int startAngle, const KColor3& materialA,
                                   const KColor3& materialB) {
    AddLineRing(r, n, startAngle, materialA, materialA, materialB);
}

void KScene3D::AddSegmentedLines(const KVector4& from, const KVector4& to, float r, int n,
                                 int startAngle, int pieces, const KColor3& m1,
                                 const KColor3& m2, const KColor3& m3, const KColor3& m4) {
    if (pieces < 1)
        return;
    const KVector4 step = divided(minus(to, from), float(pieces));
    KVector4 current = from;
    for (int i = 0; i < pieces; ++i) {
        const KVector4 next = plus(current, step);
        transform.setSegmentFrame(current, next);
        const bool even = i % 2 == 0;
        AddAlternatingLines(r, n, startAngle, even ? m1 : m3, even ? m2 : m4);
        current = next;
    }
}
