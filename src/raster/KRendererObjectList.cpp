// Drawing a whole scene: every object is transformed first, then the objects
// are drawn far to near, so that translucent objects (which write no depth)
// blend over what lies behind them.
#include "raster/DepthOrder.h"
#include "raster/KRenderer.h"
#include "raster/ViewTransform.h"
#include "scene/KObject3D.h"
#include "scene/KScene3D.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

float KRenderer::TransformObject(const KObject3D& object) {
    return TransformVertices(object.vertices.Items(), object.normals.Items());
}

void KRenderer::RenderObjectList(const KScene3D* scene) {
    if (!ready_ || !scene)
        return;
    const SceneVersion version = scene->Version();
    if (!(version == preparedVersion_) || preparedForReference_ != referencePath_) {
        PrepareScene(*scene);
        preparedVersion_ = version;
        preparedForReference_ = referencePath_;
    }
    transformStore_.clear();
    sortList_.clear();
    sortDepths_.clear();
    sortList_.reserve(preparedObjects_.size());
    // Objects that run their display list are visited in scene order, each
    // at its own address: asking for them ahead keeps the walk from waiting
    // on memory, first the object, a few steps later (when it has arrived)
    // the arrays it points to.
    constexpr size_t kObjectAhead = 12;
    constexpr size_t kArraysAhead = 6;
    const size_t count = preparedObjects_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i % kTransformGroup == 0)
            TransformGroup(i);
        if (i + kObjectAhead < count &&
            preparedObjects_[i + kObjectAhead].kind == DrawKind::Commands) {
            const auto* bytes =
                reinterpret_cast<const char*>(preparedObjects_[i + kObjectAhead].object);
            for (size_t offset = 0; offset < sizeof(KObject3D); offset += 64)
                __builtin_prefetch(bytes + offset);
        }
        if (i + kArraysAhead < count &&
            preparedObjects_[i + kArraysAhead].kind == DrawKind::Commands) {
            const KObject3D* ahead = preparedObjects_[i + kArraysAhead].object;
            __builtin_prefetch(ahead->vertices.Items().data());
            __builtin_prefetch(ahead->commands.Items().data());
        }
        sortList_.push_back(EntryOf(preparedObjects_[i], transformedFrom_));
        // Kept apart as well, for the sort to read without visiting every
        // entry again.
        sortDepths_.push_back(sortList_.back().depth);
        // The group's spheres, while their entries are still in cache.
        if ((i + 1) % kTransformGroup == 0 || i + 1 == count)
            PlaceReaches();
    }
    // No object is current between the walk and the drawing.
    MakeCurrent({}, {}, transformStore_.size(), 0);
    if (sortObjects_)
        SortFarToNear();
    RunObjects(preparedOpaque_ && fillMode_ != kWireFrame && !referencePath_);
    sortList_.clear();
}

// The single commands' vertices lie in one array, in scene order: those of
// a group of objects are transformed together, and read again while they
// are still in cache.
void KRenderer::TransformGroup(size_t first) {
    const size_t end = std::min(first + kTransformGroup, preparedObjects_.size());
    const PreparedObject& last = preparedObjects_[end - 1];
    transformedFrom_ = preparedObjects_[first].firstVertex;
    const size_t vertexCount = last.firstVertex + last.vertexCount - transformedFrom_;
    preparedTransformed_.resize(vertexCount);
    quill::transformPoints(CurrentView(),
                           std::span(preparedVertices_).subspan(transformedFrom_, vertexCount),
                           preparedTransformed_);
}

void KRenderer::PrepareScene(const KScene3D& scene) {
    preparedObjects_.clear();
    preparedVertices_.clear();
    preparedMaterials_.clear();
    preparedObjects_.reserve(size_t(std::max(scene.ObjectCount(), 0)));
    preparedOpaque_ = true;
    for (const KObject3D& object : scene) {
        PreparedObject prepared;
        preparedOpaque_ =
            PrepareObject(object, preparedObjects_.size(), prepared) && preparedOpaque_;
        prepared.firstVertex = uint32_t(preparedVertices_.size());
        if (prepared.kind != DrawKind::Commands) {
            const std::span<const KVector4> vertices = object.vertices.Items();
            prepared.vertexCount = uint32_t(vertices.size());
            preparedVertices_.insert(preparedVertices_.end(), vertices.begin(), vertices.end());
        }
        preparedObjects_.push_back(prepared);
    }
}

KRenderer::SortEntry KRenderer::EntryOf(const PreparedObject& prepared, size_t transformedFrom) {
    SortEntry entry{};
    entry.kind = prepared.kind;
    if (prepared.kind == DrawKind::Commands) {
        const auto first = uint32_t(transformStore_.size());
        entry.depth = TransformObject(*prepared.object);
        const auto count = uint32_t(transformStore_.size() - first);
        const Extent extent = MeasureVertices(std::span(transformStore_).subspan(first, count));
        entry.inFront = extent.inFront;
        entry.commands.object = prepared.object;
        entry.commands.box = extent.box;
        entry.commands.first = first;
        entry.commands.count = count;
        return entry;
    }
    // A single command carries the vertices it needs, so they need no room
    // in the frame's store.
    const auto transformed =
        std::span<const quill::TransformedVertex>(preparedTransformed_)
            .subspan(prepared.firstVertex - transformedFrom, prepared.vertexCount);
    entry.depth = NearestDepth(transformed);
    // The entry goes next in sortList_.
    PlaceCommand(prepared, transformed, sortList_.size(), entry);
    return entry;
}

// Frames of opaque fragments only are drawn near to far, each object with its
// rank in the drawing order; anything else in the drawing order itself.
void KRenderer::RunObjects(bool frontToBack) {
    const size_t count = sortList_.size();
    // Objects are drawn out of memory order; asking for the coming objects'
    // data early keeps the drawing from waiting on memory: first the object,
    // a few steps later (when it has arrived) the arrays it points to.
    constexpr size_t kObjectAhead = 16;
    constexpr size_t kArraysAhead = 8;
    const auto prefetch = [this](size_t objectAt, size_t arraysAt) {
        // The entry itself first; then, when it has arrived, an object that
        // runs its display list (material, arrays' headers, counts).
        const auto* far = reinterpret_cast<const char*>(&sortList_[objectAt]);
        for (size_t offset = 0; offset < sizeof(SortEntry); offset += 64)
            __builtin_prefetch(far + offset);
        const SortEntry& entry = sortList_[arraysAt];
        if (entry.kind == DrawKind::Commands) {
            const auto* bytes = reinterpret_cast<const char*>(entry.commands.object);
            for (size_t offset = 0; offset < sizeof(KObject3D); offset += 64)
                __builtin_prefetch(bytes + offset);
            __builtin_prefetch(entry.commands.object->commands.Items().data());
        } else if (HasOwnMaterial(entry)) {
            const KColor3* material = &preparedMaterials_[entry.sphere.material];
            __builtin_prefetch(material);
            __builtin_prefetch(reinterpret_cast<const char*>(material) + 64);
        }
        // Its transformed vertices, which lie in scene order (the single
        // commands carry theirs).
        if (entry.kind != DrawKind::Commands)
            return;
        const auto* transformed =
            reinterpret_cast<const char*>(transformStore_.data() + entry.commands.first);
        const size_t size = entry.commands.count * sizeof(quill::TransformedVertex);
        for (size_t offset = 0; offset < size && offset < 256; offset += 64)
            __builtin_prefetch(transformed + offset);
    };
    if (frontToBack) {
        pass_ = FragmentPass::FrontToBack;
        // Ranks grow from frame to frame, so those left by earlier frames are
        // below every rank of this one and need no clearing; only when they
        // would run out are they all cleared.
        if (int64_t(rankBase_) + int64_t(count) + 1 >= int64_t(INT32_MAX)) {
            depth_->ClearRanks();
            rankBase_ = 0;
        }
        for (size_t i = count; i-- > 0;) {
            if (i >= kObjectAhead)
                prefetch(i - kObjectAhead, i - kArraysAhead);
            const int32_t rank = rankBase_ + int32_t(i);
            const SortEntry& entry = sortList_[i];
            if (entry.kind == DrawKind::Label) {
                DeferLabel(entry, rank);
                continue;
            }
            drawRank_ = rank;
            DrawEntry(entry);
        }
        DrawDeferredLabels();
        rankBase_ += int32_t(count) + 1;
        pass_ = FragmentPass::Immediate;
        return;
    }
    deferVolumes_ = !referencePath_;
    for (size_t i = 0; i < count; ++i) {
        if (i + kObjectAhead < count)
            prefetch(i + kObjectAhead, i + kArraysAhead);
        DrawEntry(sortList_[i]);
    }
    FlushVolumeBoxes();
    deferVolumes_ = false;
}

void KRenderer::DeferLabel(const SortEntry& entry, int32_t rank) {
    const float z = entry.label.anchor[2];
    // Equal depths are in order too: their ranks fall along the list. An
    // anchor that is no number draws nothing.
    if (z < deferredFarthest_)
        deferredNearToFar_ = false;
    else if (z == z)
        deferredFarthest_ = z;
    deferredLabels_.push_back({entry.label.anchor[0], entry.label.anchor[1], z, rank, entry.colour,
                               entry.label.align, entry.label.stamp});
}

void KRenderer::DrawDeferredLabels() {
    if (deferredNearToFar_)
        DrawLabelsNearToFar();
    else
        DrawLabelsByTile();
    deferredLabels_.clear();
    deferredNearToFar_ = true;
    deferredFarthest_ = -std::numeric_limits<float>::infinity();
}

// Labels are many, small and scattered over the frame in depth order, so
// drawing them in that order waits on memory at nearly every dot of ink.
// Drawn tile by tile of the frame instead, their pixels are mostly in cache.
// Each keeps the rank it has in the drawing order, and frames drawn front to
// back do not depend on the order, so the picture is the same.
void KRenderer::DrawLabelsByTile() {
    constexpr int kTileShift = 5;
    const int across = (surfaceWidth_ >> kTileShift) + 1;
    const int down = (surfaceHeight_ >> kTileShift) + 1;
    const auto cell = [](float at, int extent, int cells) {
        if (!(at >= 0.0f))
            return 0;
        if (!(at < float(extent)))
            return cells - 1;
        return int(at) >> kTileShift;
    };
    const auto tileOf = [&](const DeferredLabel& label) {
        return size_t(cell(label.y, surfaceHeight_, down)) * size_t(across) +
               size_t(cell(label.x, surfaceWidth_, across));
    };
    labelTileStart_.assign(size_t(across) * size_t(down) + 1, 0);
    for (const DeferredLabel& label : deferredLabels_)
        ++labelTileStart_[tileOf(label) + 1];
    for (size_t tile = 1; tile < labelTileStart_.size(); ++tile)
        labelTileStart_[tile] += labelTileStart_[tile - 1];
    labelsByTile_.resize(deferredLabels_.size());
    for (const DeferredLabel& label : deferredLabels_)
        labelsByTile_[labelTileStart_[tileOf(label)]++] = label;
    for (const DeferredLabel& label : labelsByTile_) {
        drawRank_ = label.rank;
        material_.colour = label.colour;
        DrawLabelAt({label.x, label.y, label.z, 1.0f}, label.stamp->image, label.align);
    }
}

KRenderer::Extent KRenderer::MeasureVertices(std::span<const quill::TransformedVertex> vertices) {
    Extent extent{};
    if (vertices.empty())
        return extent;
    const quill::TransformedVertex* vertex = vertices.data();
    ScreenBox& box = extent.box;
    box.left = box.right = vertex->screen.x;
    box.top = box.bottom = vertex->screen.y;
    float nearestView = vertex->view.z;
    for (size_t i = 1; i < vertices.size(); ++i) {
        const KVector4& s = vertex[i].screen;
        box.left = std::min(box.left, s.x);
        box.right = std::max(box.right, s.x);
        box.top = std::min(box.top, s.y);
        box.bottom = std::max(box.bottom, s.y);
        nearestView = std::min(nearestView, vertex[i].view.z);
    }
    extent.inFront = nearestView >= kNearZ;
    return extent;
}

// Lines and triangles interpolate w between their vertices, so none of their
// fragments is nearer than the nearest vertex (by more than rounding), and
// all lie within the vertices' box (the near plane cuts nothing here).
bool KRenderer::EntryIsHidden(const SortEntry& entry) const {
    if (!entry.inFront || !(entry.depth > 0.0f))
        return false;
    const ScreenBox& box = BoxOf(entry);
    if (!(box.left > -1e6f && box.right < 1e6f && box.top > -1e6f && box.bottom < 1e6f))
        return false;
    const float wMost = (1.0f / entry.depth) * 1.001f;
    return depthTiles_.Hides(int(std::floor(box.left)) - 1, int(std::floor(box.top)) - 1,
                             int(std::ceil(box.right)) + 1, int(std::ceil(box.bottom)) + 1, wMost);
}

// Largest depth first; objects of equal depth keep their scene order, so
// the same scene always draws the same way. The entries are moved into
// drawing order.
void KRenderer::SortFarToNear() {
    quill::orderFarToNear(sortDepths_, sortOrder_, sortScratch_);
    // The entries are laid out in drawing order, so that drawing reads them
    // one after the other (one pass of independent reads here, instead of
    // waiting on each during drawing).
    sortedList_.resize(sortList_.size());
    for (size_t i = 0; i < sortOrder_.size(); ++i)
        sortedList_[i] = sortList_[sortOrder_[i]];
    sortList_.swap(sortedList_);
}
