#pragma once

#include "scene/KColor3.h"
#include "scene/KMatrix4.h"
#include "scene/KObject3D.h"
#include "scene/KVector4.h"
#include "scene/SceneVersion.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>

class KStr;

namespace quill {

// How AddCone shades its sides: smooth sides carry a normal per vertex, flat
// ones are plain triangles. The caps are flat either way.
enum class ConeShading { Smooth, Flat };

// Command codes the scene writes into command streams.
namespace opcode {
inline constexpr int32_t kLine = 2;
inline constexpr int32_t kTriangle = 3;
inline constexpr int32_t kShadedTriangle = 10;
inline constexpr int32_t kSphere = 14;
inline constexpr int32_t kVolumeBox = 31;
inline constexpr int32_t kLabel = 50;
// Set in a command word when a material block follows it.
inline constexpr int32_t kMaterialBlock = 0x400;
} // namespace opcode

} // namespace quill

// The scene: an ordered list of objects that the renderer draws.
//
// Objects are appended one per primitive and only ever removed all together
// by Clear. Every write operation acts on the last object (Tail()); with no
// object it does nothing and returns false.
//
// `transform` is the modelling matrix of the framed primitives (cones,
// parallel and alternating lines): they pass the points they generate through
// it. The segment primitives set it; nothing else reads it, and Clear keeps it.
class KScene3D {
public:
    class Iterator;

    KScene3D() = default;
    ~KScene3D() { Clear(); }
    KScene3D(const KScene3D&) = delete;
    KScene3D& operator=(const KScene3D&) = delete;

    [[nodiscard]] KObject3D* Head() const { return head_.get(); }
    [[nodiscard]] KObject3D* Tail() const { return tail_; }
    [[nodiscard]] int ObjectCount() const { return objectCount_; }
    // The objects in the order they were appended.
    [[nodiscard]] Iterator begin() const;
    [[nodiscard]] Iterator end() const;

    KMatrix4 transform;

    // The scene as it is now. Every operation of this class that changes an
    // object counts as a change; code that changes an object's arrays,
    // material or counts directly calls MarkChanged afterwards, or renderers
    // may go on drawing what the object was.
    [[nodiscard]] SceneVersion Version() const { return {identity_, changes_}; }
    void MarkChanged() { ++changes_; }

    // Destroys every object; `transform` stays.
    void Clear();
    // Appends an empty object with first capacities for its vertices and
    // normals, and for its command words; it becomes Tail(). The arrays grow
    // beyond those capacities as needed. When anything cannot be allocated
    // (or a capacity is negative) nothing changes and the result is false.
    [[nodiscard]] bool AppendObject(int vertexCapacity, int commandCapacity);

    // Appends to the tail object; a vertex or normal is stored with w = 1.0.
    bool AddVertex(const KVector4& vertex);
    bool AddNormal(const KVector4& normal);
    bool AddWord(int32_t word);
    // The command word, then the material block when the material's bit 0 is
    // set: flags, colour; then pointParam unless the form is a table
    // reference; then, for the full-record form only, words 3-8 and the 0, 4
    // or 12 lighting coefficients its flags select, each as value x 10000
    // truncated toward zero. Does not count the command.
    void WriteCommand(int32_t opcode, const KColor3& material);

    // Whole commands, counted in commandCount. Indices are 1-based positions
    // in the tail object's arrays. True when every word was stored.
    bool AddLine(int a, int b, const KColor3& material);
    bool AddTriangle(int a, int b, int c, const KColor3& material);
    bool AddShadedTriangle(int a, int b, int c, int na, int nb, int nc, const KColor3& material);
    // Operand order in the stream: vertex, font, size, align, textIndex.
    bool AddLabelCommand(int vertex, int textIndex, int font, int size, int align,
                         const KColor3& material);
    // Appends a copy of text to the tail object's labels and returns its
    // 1-based index, or 0 when there is no object or no room.
    int AddLabelText(const KStr& text);

    // Primitives. Each appends its own object (or nothing, when that fails)
    // and copies its material into the object.

    // One line from a to b, in the object's material.
    void AddSegment(const KVector4& a, const KVector4& b, const KColor3& material);
    // A text anchored at point, in the object's material.
    void AddLabel(const KVector4& point, const KColor3& material, const KStr& text, int font,
                  int size, int align);
    // One ray-cast sphere command; its material block is carried inline when
    // the material's bit 0 is set.
    void AddSphere(const KVector4& centre, float radius, const KColor3& material);
    // One volume-box command: centre, the ends of the three half-axes, the
    // eight corners, then slot and type. Never carries a material block.
    void AddVolumeBox(const KVector4& centre, const KVector4& axisA, const KVector4& axisB,
                      const KVector4& axisC, const KColor3& material, int slot, int type);
    // A capped, truncated cone along the local z axis from radius r0 at z = 0
    // to r1 at z = 1, through `transform`. angleStep is in whole degrees; 0
    // means 10. Steps that do not divide 360 are narrowed to the largest step
    // that does, so the ring closes and every index names a created vertex.
    void AddCone(float r0, float r1, const KColor3& material, int angleStep,
                 quill::ConeShading shading = quill::ConeShading::Smooth);
    // A smooth cone of constant radius on the segment from-to.
    void AddCylinder(const KVector4& from, const KVector4& to, float radius,
                     const KColor3& material, int angleStep);
    // n lines parallel to the local z axis at distance r, through
    // `transform`, taking the object's material. Nothing for n < 1.
    void AddParallelLines(float r, int n, const KColor3& material);
    // AddParallelLines on the segment from-to.
    void AddBondLines(const KVector4& from, const KVector4& to, float r, int n,
                      const KColor3& material);
    // As AddParallelLines from startAngle on, with even lines in material A
    // and odd lines in material B (each with its block when it has bit 0).
    void AddAlternatingLines(float r, int n, int startAngle, const KColor3& materialA,
                             const KColor3& materialB);
    // The segment from-to cut into `pieces` objects of alternating lines:
    // pieces 0, 2, 4, ... with (m1, m2), pieces 1, 3, ... with (m3, m4).
    void AddSegmentedLines(const KVector4& from, const KVector4& to, float r, int n,
                           int startAngle, int pieces, const KColor3& m1, const KColor3& m2,
                           const KColor3& m3, const KColor3& m4);

private:
    // WriteCommand, telling whether every word was stored.
    bool WriteCommandWords(int32_t opcode, const KColor3& material);
    // Writes a command word with its block and the operand words, and counts
    // the command.
    bool WriteWholeCommand(int32_t opcode, const KColor3& material,
                           std::initializer_list<int32_t> operands);
    // One object of n lines around the local z axis from startAngle on; the
    // object takes objectMaterial, even lines evenLines, odd lines oddLines.
    void AddLineRing(float r, int n, int startAngle, const KColor3& objectMaterial,
                     const KColor3& evenLines, const KColor3& oddLines);

    std::unique_ptr<KObject3D> head_;
    KObject3D* tail_ = nullptr;
    int objectCount_ = 0;
    // Only its lifetime matters: versions taken from this scene stop
    // comparing equal once it is gone.
    std::shared_ptr<const int> identity_ = std::make_shared<const int>(0);
    uint64_t changes_ = 0;
};

// Walks the objects of a scene from Head() along Next().
class KScene3D::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = KObject3D;
    using difference_type = std::ptrdiff_t;
    using pointer = KObject3D*;
    using reference = KObject3D&;

    Iterator() = default;
    explicit Iterator(KObject3D* object) : object_(object) {}
    KObject3D& operator*() const { return *object_; }
    KObject3D* operator->() const { return object_; }
    Iterator& operator++() {
        object_ = object_->Next();
        return *this;
    }
    Iterator operator++(int) {
        Iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const Iterator&) const = default;

private:
    KObject3D* object_ = nullptr;
};

inline KScene3D::Iterator KScene3D::begin() const {
    return Iterator(head_.get());
}

inline KScene3D::Iterator KScene3D::end() const {
    return Iterator();
}
