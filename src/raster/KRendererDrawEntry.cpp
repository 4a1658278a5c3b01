// Objects holding a single command (a sphere, a label, a line: nearly every
// object of a molecule's scene) are read once, when the scene is new or has
// changed, into what drawing them needs; frames then transform their copied
// vertices and draw from the frame's own arrays, without visiting the objects
// again. Everything else runs its display list when drawn. Both give the
// same picture.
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

bool KRenderer::PrepareObject(const KObject3D& object, size_t place, PreparedObject& prepared) {
    prepared.object = &object;
    prepared.kind = DrawKind::Commands;
    if (referencePath_)
        return IsOpaqueOnly(object);
    if (object.commandCount < 1) {
        prepared.kind = DrawKind::Nothing;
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
    // A command naming a vertex the object lacks draws nothing.
    const size_t vertexCount = object.vertices.Items().size();
    const auto names = [&](int slot, int operand) {
        const int64_t index = zeroBased(command.operand[operand]);
        if (index < 0 || size_t(index) >= vertexCount)
            return false;
        prepared.named[size_t(slot)] = uint32_t(index);
        return true;
    };
    prepared.kind = DrawKind::Nothing;
    switch (command.code) {
    case dl::kSphere:
        if (names(0, 0) && names(1, 1))
            prepared.kind = DrawKind::Sphere;
        break;
    case dl::kLine:
        if (names(0, 0) && names(1, 1))
            prepared.kind = DrawKind::Line;
        break;
    case dl::kLabel: {
        // The painter draws the text now, while the object is at hand.
        const KStr* text = nullptr;
        if (object.labels && command.operand[4] >= 1 &&
            command.operand[4] <= object.labels->Count())
            text = object.labels->Get(command.operand[4]);
        if (text && labelPainter_ && names(0, 0)) {
            prepared.kind = DrawKind::Label;
            prepared.align = command.operand[3];
            prepared.stamp = &labelMemo_.Find(place, *text, command.operand[1], command.operand[2],
                                              *labelPainter_);
        }
        break;
    }
    default:
        prepared.kind = DrawKind::Commands;
        return IsOpaqueOnly(object);
    }
    if (prepared.kind == DrawKind::Nothing)
        return true;
    prepared.flags = material.flags;
    prepared.colour = material.colour;
    prepared.pointParam = material.pointParam;
    prepared.translucency = material.translucency;
    if (prepared.kind == DrawKind::Sphere && material.coefficientSet() != 0) {
        prepared.material = uint32_t(preparedMaterials_.size());
        preparedMaterials_.push_back(material);
    }
    if (material.flags & kMarkerFlag)
        return false;
    return !(command.code == dl::kSphere && material.translucency != 0);
}

void KRenderer::PlaceCommand(const PreparedObject& prepared,
                             std::span<const quill::TransformedVertex> vertices, size_t place,
                             SortEntry& entry) {
    if (prepared.kind == DrawKind::Nothing || prepared.kind == DrawKind::Commands)
        return;
    entry.flags = prepared.flags;
    entry.colour = prepared.colour;
    entry.pointParam = prepared.pointParam;
    entry.translucency = prepared.translucency;
    const quill::TransformedVertex& first = vertices[prepared.named[0]];
    const quill::TransformedVertex& second = vertices[prepared.named[1]];
    switch (prepared.kind) {
    case DrawKind::Sphere: {
        if (!SphereCentreDrawable(first.screen)) {
            entry.kind = DrawKind::Nothing;
            break;
        }
        const float radius = quill::distance3(first.view, second.view);
        entry.sphere.centreDepth = first.screen.z;
        entry.sphere.centreView[0] = first.view.x;
        entry.sphere.centreView[1] = first.view.y;
        entry.sphere.centreView[2] = first.view.z;
        entry.sphere.radius = radius;
        entry.sphere.material = prepared.material;
        // Its reach is found with those of the spheres around it.
        reachBatch_.Add(first.screen, first.view, quill::distance3(first.screen, second.screen),
                        radius);
        reachPlaces_.push_back(uint32_t(place));
        break;
    }
    case DrawKind::Line: {
        const Extent extent = MeasureVertices(vertices);
        entry.inFront = extent.inFront;
        entry.line.box = extent.box;
        entry.line.from[0] = first.screen.x;
        entry.line.from[1] = first.screen.y;
        entry.line.from[2] = first.screen.z;
        entry.line.to[0] = second.screen.x;
        entry.line.to[1] = second.screen.y;
        entry.line.to[2] = second.screen.z;
        break;
    }
    case DrawKind::Label:
        entry.label.anchor[0] = first.screen.x;
        entry.label.anchor[1] = first.screen.y;
        entry.label.anchor[2] = first.screen.z;
        entry.label.align = prepared.align;
        entry.label.stamp = prepared.stamp;
        break;
    default:
        break;
    }
}

void KRenderer::PlaceReaches() {
    if (reachPlaces_.empty())
        return;
    reachBatch_.Find(SphereLens(), reaches_);
    for (size_t i = 0; i < reachPlaces_.size(); ++i) {
        SortEntry& entry = sortList_[reachPlaces_[i]];
        const quill::sphere::Rectangle& reach = reaches_[i];
        if (reach.left > reach.right || reach.top > reach.bottom)
            entry.kind = DrawKind::Nothing;
        else
            entry.sphere.reach = reach;
    }
    reachBatch_.Clear();
    reachPlaces_.clear();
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
        material_ = preparedMaterials_[entry.sphere.material];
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
        const KVector4 centreView{entry.sphere.centreView[0], entry.sphere.centreView[1],
                                  entry.sphere.centreView[2], 1.0f};
        for (int pass = 0; pass < passes; ++pass)
            DrawSphereWithin(entry.sphere.centreDepth, centreView, entry.sphere.radius,
                             entry.sphere.reach);
        break;
    }
    case DrawKind::Line:
        DrawLineAt({entry.line.from[0], entry.line.from[1], entry.line.from[2], 1.0f},
                   {entry.line.to[0], entry.line.to[1], entry.line.to[2], 1.0f});
        break;
    case DrawKind::Label:
        DrawLabelAt({entry.label.anchor[0], entry.label.anchor[1], entry.label.anchor[2], 1.0f},
                    entry.label.stamp->image, entry.label.align);
        break;
    default:
        break;
    }
}
