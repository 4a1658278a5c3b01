#pragma once

#include "base/KArray.h"
#include "base/KLArray.h"
#include "scene/KColor3.h"
#include "scene/KVector4.h"

#include <cstdint>
#include <memory>

class KStr;

// One self-contained object of a scene: its own material, vertices, normals,
// command stream and label texts, so that the renderer can transform, sort and
// draw it on its own. Every index in `commands` is a 1-based position in this
// object's `vertices`, `normals` or `labels`.
//
// Objects are created and linked only by KScene3D, which owns them. Code that
// changes an object directly, rather than through the scene, tells the scene
// afterwards (KScene3D::MarkChanged).
class KObject3D {
public:
    KObject3D();
    ~KObject3D();
    KObject3D(const KObject3D&) = delete;
    KObject3D& operator=(const KObject3D&) = delete;

    // The object's own material: current before its first command, and again
    // after any command that carried a material block of its own.
    KColor3 material;
    // World positions (w = 1.0).
    KLArray<KVector4> vertices;
    // Normal vectors (w = 1.0); only shaded triangles name them.
    KLArray<KVector4> normals;
    // Command words, inline material blocks and operands, 32 bits each.
    KLArray<int32_t> commands;
    // Per-point colour words for the point-list and coloured-grid commands.
    // Nothing in this system creates it, so it stays null.
    std::unique_ptr<KLArray<uint32_t>> colours;
    // Label texts, created by the first label written into the object.
    std::unique_ptr<KArray<KStr>> labels;
    // Commands (not words) in `commands`; the renderer runs at most this many.
    int32_t commandCount = 0;
    // Renderer scratch, refilled every frame: view and screen position of
    // each vertex.
    KLArray<KVector4> transformed;

    // The next object of the scene, or null for the last.
    [[nodiscard]] KObject3D* Next() const { return next_.get(); }

private:
    friend class KScene3D;
    std::unique_ptr<KObject3D> next_;
};
