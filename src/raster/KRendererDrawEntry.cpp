// Objects holding a single command (a sphere, a label, a line: nearly every
// object of a molecule's scene) are read once as the frame begins, while the
// scene is walked in memory order; drawing them later, in depth order, then
// needs nothing but the frame's own arrays. Everything else runs its display
// list when drawn. Both give the same picture.
#include "raster/DisplayListCommand.h"
#include "raster/KRenderer.h"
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

bool KRenderer::PrepareEntry(const KObject3D& object, SortEntry& entry) {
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
        if (centre < 0 || surface < 0 || size_t(centre) >= entry.count ||
            size_t(surface) >= entry.count) {
            entry.kind = DrawKind::Nothing;
            return true;
        }
        entry.kind = DrawKind::Sphere;
        entry.vertexA = transformStore_[entry.first + size_t(centre)];
        entry.vertexB = transformStore_[entry.first + size_t(surface)];
        break;
    }
    case dl::kLine: {
        const int64_t a = zeroBased(command.operand[0]);
        const int64_t b = zeroBased(command.operand[1]);
        if (a < 0 || b < 0 || size_t(a) >= entry.count || size_t(b) >= entry.count) {
            entry.kind = DrawKind::Nothing;
            return true;
        }
        entry.kind = DrawKind::Line;
        entry.vertexA = transformStore_[entry.first + size_t(a)];
        entry.vertexB = transformStore_[entry.first + size_t(b)];
        break;
    }
    case dl::kLabel: {
        // The painter draws the text now, while the object is at hand.
        entry.kind = DrawKind::Nothing;
        const KStr* text = nullptr;
        if (object.labels && command.operand[4] >= 1 && command.operand[4] <= object.labels->Count())
            text = object.labels->Get(command.operand[4]);
        const int64_t anchor = zeroBased(command.operand[0]);
        if (text && labelPainter_ && anchor >= 0 && size_t(anchor) < entry.count) {
            entry.label = labelPainter_->LabelText(*text, command.operand[1], command.operand[2]);
            entry.kind = DrawKind::Label;
            entry.vertexA = transformStore_[entry.first + size_t(anchor)];
        }
        break;
    }
    default: return IsOpaqueOnly(object);
    }
    for (size_t i = 0; i < entry.operand.size(); ++i)
        entry.operand[i] = command.operand[i];
    entry.flags = material.flags;
    entry.colour = material.colour;
    entry.pointParam = material.pointParam;
    entry.translucency = material.translucency;
    if (entry.kind == DrawKind::Sphere && ((material.flags >> 8) & 3) != 0) {
        entry.material = uint32_t(frameMaterials_.size());
        frameMaterials_.push_back(material);
    }
    if (material.flags & kMarkerFlag)
        return false;
    return !(command.code == dl::kSphere && material.translucency != 0);
}

void KRenderer::DrawEntry(const SortEntry& entry) {
    const KObject3D* object = entry.index.object;
    if (!object || entry.kind == DrawKind::Nothing)
        return;
    // Drawn front to back, lines and triangles hidden behind what is drawn
    // already are passed over, and what they draw may hide what follows.
    const bool boxed = entry.kind == DrawKind::Commands || entry.kind == DrawKind::Line;
    if (boxed && pass_ == FragmentPass::FrontToBack && EntryIsHidden(entry))
        return;
    if (entry.kind == DrawKind::Commands) {
        MakeCurrent(object->vertices.Items(), object->normals.Items(), entry.first, entry.count);
        RunDisplayList(object);
        if (pass_ == FragmentPass::FrontToBack && entry.count > 0)
            depthTiles_.Refresh(*depth_, int(std::floor(entry.left)), int(std::floor(entry.top)),
                                int(std::ceil(entry.right)), int(std::ceil(entry.bottom)));
        return;
    }
    // The single commands carry their vertices, and lines and labels need
    // only the colour words and flags of their material.
    // Spheres with lighting coefficients of their own need the whole
    // material; the rest only these words.
    if (entry.kind == DrawKind::Sphere && ((entry.flags >> 8) & 3) != 0) {
        material_ = frameMaterials_[entry.material];
    } else {
        material_.flags = entry.flags;
        material_.colour = entry.colour;
        material_.pointParam = entry.pointParam;
        material_.translucency = entry.translucency;
    }
    const auto& o = entry.operand;
    switch (entry.kind) {
    case DrawKind::Sphere: {
        // A translucent sphere is blended twice over what lies behind it.
        const int passes = material_.translucency != 0 ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            DrawSphereAt(entry.vertexA, entry.vertexB);
        break;
    }
    case DrawKind::Line: DrawLineAt(entry.vertexA.screen, entry.vertexB.screen); break;
    case DrawKind::Label: DrawLabelAt(entry.vertexA.screen, entry.label, o[3]); break;
    default: break;
    }
}
