#pragma once

#include "app/ViewCamera.h"
#include "base/KDIB.h"
#include "molecule/KMolecule.h"
#include "raster/KRenderer.h"
#include "scene/KScene3D.h"
#include "scene/SceneBuilder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

class GlyphEngine;
class GlyphLabelPainter;

// The 3D view without a window: a molecule, its scene, a picture and the
// renderer and camera set up as the main window sets up its view. The
// command-line renderer and the rendering benchmarks draw through it.
class HeadlessView {
public:
    // The element table comes from the atoms.ini the main window reads, or
    // from the given file.
    explicit HeadlessView(std::string_view atomsIni = {});
    HeadlessView(const HeadlessView&) = delete;
    HeadlessView& operator=(const HeadlessView&) = delete;
    ~HeadlessView();

    // Reads a molecule file with the reader its extension selects and fits
    // the camera to it. Empty on success, else a one-line reason.
    [[nodiscard]] std::string Load(std::string_view path);
    // Rebuilds the scene for a display mode's flags.
    void Build(int32_t displayFlags, const BuildOptions& options = {});
    // A new picture of that size; false when it cannot be made.
    [[nodiscard]] bool SetSize(int width, int height);
    // Overrides the fitted zoom angle (the camera keeps its fitted distance).
    void SetZoom(double degrees);

    ViewCamera& Camera() { return camera_; }
    [[nodiscard]] const KMolecule& Molecule() const { return molecule_; }
    [[nodiscard]] const KScene3D& Scene() const { return scene_; }
    [[nodiscard]] const KDIB& Picture() const { return picture_; }
    KRenderer& Renderer() { return renderer_; }

    // Fills the picture with the background colour (a colour word, red in
    // the low byte), as a redraw begins.
    void Clear(uint32_t background) { picture_.Fill(background); }
    // Draws the scene over whatever the picture holds, as a redraw does
    // after its fill: the part frame times measure.
    void DrawScene();

private:
    KMolecule molecule_;
    KScene3D scene_;
    KDIB picture_;
    KRenderer renderer_;
    ViewCamera camera_;
    std::unique_ptr<GlyphEngine> glyphs_;
    std::unique_ptr<GlyphLabelPainter> labels_;
};

} // namespace quill
