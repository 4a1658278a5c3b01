// Objects holding a single command (a sphere, a label, a line: nearly every
// object of a molecule's scene) are read once as the frame begins, while the
// scene is walked in memory order; drawing them later, in depth order, then
// needs nothing but the frame's own arrays. Everything else runs its display
// list when drawn. Both give the same picture.
#include "raster/DisplayListCommand.h"
#include "raster/KRenderer.h"
#include "raster/RasterMath.h"
#include "scene/KObject3D.h"

#include "base/KArray.h"

#include <cmath>

namespace {

namespace dl = quill::displaylist;

constexpr uint32_t kMarkerFlag = 0x80;

int zeroBased(int32_t index) {
    return index >= 1 ? index - 1 : -1;
}

} // namespace

KRenderer::PlacedVertex KRenderer::placed(const quill::TransformedVertex& vertex) {
    return {{vertex.screen.x, vertex.screen.y, vertex.screen.z},
            {vertex.view.x, vertex.view.y, vertex.view.z}};
}

quill::TransformedVertex KRenderer::transformedOf(const PlacedVertex& vertex) {
    return {{vertex.view[0], vertex.view[1], vertex.view[2], 1.0f},
            {vertex.screen[0], vertex.screen[1], vertex.screen[2], 1.0f}};
}

bool KRenderer::PrepareEntry(const KObject3D& object, size_t place, SortEntry& entry,
                             VertexRange vertices) {
    entry.kind = DrawKind::Commands;
    if (object.commandCount < 1) {
        entry.kind = DrawKind::Nothing;
        return true;
    }
    const std::span<const int32_t> words = object.commands.Items();
    quill::DisplayListReader reader(words);
    KColor3 material = object.material;
    dl::MaterialState state{material, false};
    dl::Command command;
    if (dl::readCommand(reader, words, object.material, state, command) != dl::ReadResult::Command)
        return IsOpaqueOnly(object);
    // Only a command that is the object's last is read here.
    if (object.commandCount > 1 && !reader.AtEnd())
        return IsOpaqueOnly(object);
    switch (command.code) {
    case dl::kSphere: {
        // A sphere whose vertices the object lacks draws nothing.
        const int64_t centre = zeroBased(command.operand[0]);
        const int64_t surface = zeroBased(command.operand[1]);
        if (centre < 0 || surface < 0 || size_t(centre) >= vertices.count ||
            size_t(surface) >= vertices.count) {
            entry.kind = DrawKind::Nothing;
            return true;
        }
        entry.kind = DrawKind::Sphere;
        const quill::TransformedVertex& at = transformStore_[vertices.first + size_t(centre)];
        const quill::TransformedVertex& to = transformStore_[vertices.first + size_t(surface)];
        entry.sphere.centre = placed(at);
        entry.sphere.screenRadius = quill::distance3(at.screen, to.screen);
        entry.sphere.radius = quill::distance3(at.view, to.view);
        break;
    }
    case dl::kLine: {
        const int64_t a = zeroBased(command.operand[0]);
        const int64_t b = zeroBased(command.operand[1]);
        if (a < 0 || b < 0 || size_t(a) >= vertices.count || size_t(b) >= vertices.count) {
            entry.kind = DrawKind::Nothing;
            return true;
        }
        entry.kind = DrawKind::Line;
        const KVector4& from = transformStore_[vertices.first + size_t(a)].screen;
        const KVector4& to = transformStore_[vertices.first + size_t(b)].screen;
        const ScreenBox box = entry.commands.box;
        entry.line.box = box;
        entry.line.from[0] = from.x;
        entry.line.from[1] = from.y;
        entry.line.from[2] = from.z;
        entry.line.to[0] = to.x;
        entry.line.to[1] = to.y;
        entry.line.to[2] = to.z;
        break;
    }
    case dl::kLabel: {
        // The painter draws the text now, while the object is at hand.
        entry.kind = DrawKind::Nothing;
        const KStr* text = nullptr;
        if (object.labels && command.operand[4] >= 1 &&
            command.operand[4] <= object.labels->Count())
            text = object.labels->Get(command.operand[4]);
        const int64_t anchor = zeroBased(command.operand[0]);
        if (text && labelPainter_ && anchor >= 0 && size_t(anchor) < vertices.count) {
            const quill::LabelStamp& stamp = labelMemo_.Find(
                place, *text, command.operand[1], command.operand[2], *labelPainter_);
            const KVector4& at = transformStore_[vertices.first + size_t(anchor)].screen;
            entry.kind = DrawKind::Label;
            entry.label.anchor[0] = at.x;
            entry.label.anchor[1] = at.y;
            entry.label.anchor[2] = at.z;
            entry.label.align = command.operand[3];
            entry.label.stamp = &stamp;
        }
        break;
    }
    default:
        return IsOpaqueOnly(object);
    }
    entry.flags = material.flags;
    entry.colour = material.colour;
    entry.pointParam = material.pointParam;
    entry.translucency = material.translucency;
    if (entry.kind == DrawKind::Sphere && material.coefficientSet() != 0) {
        entry.sphere.material = uint32_t(frameMaterials_.size());
        frameMaterials_.push_back(material);
    }
    if (material.flags & kMarkerFlag)
        return false;
    return !(command.code == dl::kSphere && material.translucency != 0);
}

void KRenderer::DrawEntry(const SortEntry& entry) {
    if (entry.kind == DrawKind::Nothing)
        return;
    // Drawn front to back, lines and triangles hidden behind what is drawn
    // already are passed over, and what they draw may hide what follows.
    const bool boxed = entry.kind == DrawKind::Commands || entry.kind == DrawKind::Line;
    if (boxed && pass_ == FragmentPass::FrontToBack && EntryIsHidden(entry))
        return;
    if (entry.kind == DrawKind::Commands) {
        const KObject3D* object = entry.commands.object;
        MakeCurrent(object->vertices.Items(), object->normals.Items(), entry.commands.first,
                    entry.commands.count);
        RunDisplayList(object);
        if (pass_ == FragmentPass::FrontToBack && entry.commands.count > 0)
            depthTiles_.Refresh(*depth_, int(std::floor(entry.commands.box.left)),
                                int(std::floor(entry.commands.box.top)),
                                int(std::ceil(entry.commands.box.right)),
                                int(std::ceil(entry.commands.box.bottom)));
        return;
    }
    FlushVolumeBoxes();
    // The single commands carry their vertices, and lines and labels need
    // only the colour words and flags of their material.
    // Spheres with lighting coefficients of their own need the whole
    // material; the rest only these words.
    if (HasOwnMaterial(entry)) {
        material_ = frameMaterials_[entry.sphere.material];
    } else {
        material_.flags = entry.flags;
        material_.colour = entry.colour;
        material_.pointParam = entry.pointParam;
        material_.translucency = entry.translucency;
    }
    switch (entry.kind) {
    case DrawKind::Sphere: {
        // A translucent sphere is blended twice over what lies behind it.
        const int passes = material_.translucency != 0 ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            DrawSphereAt(transformedOf(entry.sphere.centre), entry.sphere.screenRadius,
                         entry.sphere.radius);
        break;
    }
    case DrawKind::Line:
        DrawLineAt({entry.line.from[0], entry.line.from[1], entry.line.from[2], 1.0f},
                   {entry.line.to[0], entry.line.to[1], entry.line.to[2], 1.0f});
        break;
    case DrawKind::Label:
        DrawLabelAt({entry.label.anchor[0], entry.label.anchor[1], entry.label.anchor[2], 1.0f},
                    entry.label.stamp->image,
                    entry.label.align);
        break;
    default:
        break;
    }
}
