/*
 * Binds the renderer to a borrowed 32-bit surface, building a depth buffer, span table and depth
 * tiles at the surface's size, and unbinds it by dropping them and the current vertex arrays.
 * SetViewport clamps pixel bounds to the surface and derives the centre and clip box that drawing
 * uses. The other methods store lights and volume sources or reach the depth buffer, which answers
 * 0 and ignores writes when absent.
 */
#include "raster/KRenderer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

KRenderer::KRenderer() = default;

KRenderer::~KRenderer() {
    Detach();
}

bool KRenderer::Attach(KDIB* target, quill::LabelTextPainter* labelPainter) {
    if (!target)
        return false;
    labelPainter_ = labelPainter;
    labelMemo_.Clear();
    // The prepared labels hold stamps of the memo, and those of a painter.
    preparedVersion_ = {};
    // Detaching before the checks means any failure below leaves the renderer not ready and
    // without buffers.
    Detach();
    if (!target->IsValid() || target->BitsPerPixel() != 32 || target->Pixels().empty())
        return false;
    auto depth = std::make_unique<KDepthBuffer>();
    auto spans = std::make_unique<KSpanTable>();
    // Both are built in locals and moved in only once both succeed.
    if (!depth->Create(target->Width(), target->Height()) || !spans->Create(target->Height()))
        return false;
    depthTiles_.Create(target->Width(), target->Height());
    rankBase_ = 0;
    depth_ = std::move(depth);
    spans_ = std::move(spans);
    targetSurface_ = target;
    // The rows of a 32-bit surface are width words long, so the pixel array
    // is one block of words, bottom row first.
    pixels_ = reinterpret_cast<uint32_t*>(target->Pixels().data());
    surfaceWidth_ = target->Width();
    surfaceHeight_ = target->Height();
    ready_ = true;
    // Runs after the size is stored, so the viewport clamps to this surface.
    SetViewport(0, 0, surfaceWidth_, surfaceHeight_);
    return true;
}

void KRenderer::Detach() {
    ready_ = false;
    depth_.reset();
    spans_.reset();
    targetSurface_ = nullptr;
    pixels_ = nullptr;
    surfaceWidth_ = 0;
    surfaceHeight_ = 0;
    vertices_ = {};
    normals_ = {};
    transformed_ = {};
}

void KRenderer::SetViewport(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    if (x1 >= surfaceWidth_)
        x1 = surfaceWidth_ - 1;
    if (y1 >= surfaceHeight_)
        y1 = surfaceHeight_ - 1;
    viewportWidth_ = std::abs(x1 - x0) + 1;
    viewportHeight_ = std::abs(y1 - y0) + 1;
    // For x0 = 0 and x1 = 639 the width is 640 and the centre is 320.
    centreX_ = float(x0 + viewportWidth_ / 2);
    centreY_ = float(y0 + viewportHeight_ / 2);
    clipXMin_ = float(x0);
    clipXMax_ = float(x1);
    clipYMin_ = float(y0);
    clipYMax_ = float(y1);
    // The span table exists only while attached.
    if (spans_) {
        spans_->firstRow = y0;
        spans_->lastRow = y1;
    }
}

void KRenderer::SetLights(const KVector4& light1, const KVector4& light2) {
    light1_ = {light1.x, light1.y, light1.z, 1.0f};
    light2_ = {light2.x, light2.y, light2.z, 1.0f};
}

void KRenderer::SetVolumeSource(int slot, quill::KVolumeDensityFunction source, int mode,
                                const quill::VolumeSourceHelpers& helpers) {
    // Slots out of range are ignored.
    if (slot < 0 || slot >= kVolumeSlotCount)
        return;
    volumeSlots_[size_t(slot)] = {source, helpers, mode};
}

float KRenderer::GetDepth(int x, int y) const {
    return depth_ ? depth_->Get(x, y) : 0.0f;
}

void KRenderer::SetDepth(int x, int y, float w) {
    if (depth_)
        depth_->Set(x, y, w);
}
