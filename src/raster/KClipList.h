#pragma once

#include "raster/FloatColour.h"
#include "scene/KVector4.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Whether clipped triangles carry a colour attribute per vertex (smooth
// triangles) or positions only (flat triangles).
enum class KClipForm { Positions, PositionsAndColours };

// A small list of triangles cut against planes: the four sides of the
// viewport (screen x and y) or the near plane (view z).
//
// Clip expects the list to hold one triangle. Each plane cuts every triangle
// still valid when that plane's pass begins; a triangle with one vertex inside
// becomes one smaller triangle, one with two inside becomes two. A vertex on a
// plane counts as inside. Vertex order (the winding) is kept. One triangle
// meets at most four planes, so the list never needs more than 16 entries.
class KClipList {
public:
    static constexpr int kCapacity = 20;

    struct Triangle {
        std::array<KVector4, 3> position;
        std::array<quill::FloatColour, 3> colour;
    };

    // Four planes x >= xMin, x <= xMax, y >= yMin, y <= yMax; empties the list.
    void InitViewport(float xMin, float xMax, float yMin, float yMax, KClipForm form);
    // The plane z >= nearZ; far is kept but not used. Empties the list.
    void InitNearPlane(float nearZ, float farZ, KClipForm form);
    void Clear();
    // Appends a valid triangle; false when the list is full. Colours are
    // carried only in the attribute form.
    bool Add(const std::array<KVector4, 3>& position,
             const std::array<quill::FloatColour, 3>& colour = {});

    // Cuts the first triangle against the planes. True when at least one
    // triangle remains; Changed() tells whether the list differs from the
    // triangle given.
    bool Clip();
    [[nodiscard]] bool Changed() const { return changed_; }

    [[nodiscard]] int Count() const { return count_; }
    [[nodiscard]] bool IsValid(int index) const { return valid_[size_t(index)] != 0; }
    [[nodiscard]] const Triangle& At(int index) const { return triangles_[size_t(index)]; }

private:
    enum class Mode { Viewport = 1, NearPlane = 2 };
    // One plane: the coordinate it bounds (0 x, 1 y, 2 z), its value, and
    // whether inside means at least (true) or at most (false) that value.
    struct Plane {
        int axis = 0;
        float value = 0.0f;
        bool keepsGreater = true;
    };

    [[nodiscard]] bool QuickAccept() const;
    void ClipAgainst(const Plane& plane);
    void ClipTriangle(int index, const Plane& plane);
    [[nodiscard]] Triangle Rotated(const Triangle& triangle, int steps) const;
    [[nodiscard]] KVector4 CutPosition(const KVector4& from, const KVector4& to, float t) const;
    [[nodiscard]] quill::FloatColour CutColour(const quill::FloatColour& from,
                                               const quill::FloatColour& to, float t) const;

    std::array<Triangle, kCapacity> triangles_{};
    std::array<uint8_t, kCapacity> valid_{};
    int count_ = 0;
    bool changed_ = false;
    float xMin_ = 0.0f;
    float xMax_ = 0.0f;
    float yMin_ = 0.0f;
    float yMax_ = 0.0f;
    float near_ = 0.0f;
    float far_ = 0.0f;
    Mode mode_ = Mode::Viewport;
    KClipForm form_ = KClipForm::Positions;
};
