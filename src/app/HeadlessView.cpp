#include "app/HeadlessView.h"

#include "app/CameraFit.h"
#include "app/GlyphLabelPainter.h"
#include "app/VolumeDensity.h"
#include "base/KFileClass.h"
#include "base/KStr.h"
#include "molecule/AtomPropertyLoader.h"
#include "molecule/MoleculeFile.h"
#include "platform/text/GlyphEngine.h"

namespace quill {

HeadlessView::HeadlessView(std::string_view atomsIni) {
    // As the main window: the element table from atoms.ini, the light
    // following the camera, the picture's renderer in parallel projection
    // with sorted drawing and the volume density in slot 0.
    loadAtomProperties(KStr::Utf8(atomsIni));
    camera_.SetLightFollowsCamera(true);
    glyphs_ = GlyphEngine::Create();
    // Without fonts the pictures are still drawn, only without labels.
    if (glyphs_)
        labels_ = std::make_unique<GlyphLabelPainter>(*glyphs_);
    renderer_.SetProjection(KRenderer::kParallel);
    renderer_.SetFillMode(KRenderer::kFilled);
    renderer_.SetSortObjects(true);
    renderer_.SetVolumeSource(0, volumeDensitySource, 0,
                              {volumeDensitySupport, volumeDensityBatch, volumeDensityFalloff});
}

HeadlessView::~HeadlessView() {
    renderer_.Detach();
}

std::string HeadlessView::Load(std::string_view path) {
    const KStr file = KStr::Utf8(path);
    if (moleculeFormatOf(file) == MoleculeFormat::Unsupported)
        return "cannot read '" + std::string(path) +
               "': not a molecule file type (.pdb, .ent, .hin, .mol or .mld)";
    {
        // The readers are silent about files they cannot open; the command
        // line is not.
        KFileClass probe;
        if (!probe.Open(file))
            return "cannot read '" + std::string(path) + "'";
    }
    readMoleculeFile(molecule_, file, nullptr);
    const CameraFit fit = fitCamera(molecule_);
    camera_.SetCamera(fit.distance, fit.zoomAngle);
    return {};
}

void HeadlessView::Build(int32_t displayFlags, const BuildOptions& options) {
    molecule_.setDisplayFlags(displayFlags);
    buildScene(molecule_, scene_, options);
}

bool HeadlessView::SetSize(int width, int height) {
    renderer_.Detach();
    if (!picture_.Create(width, height, 32))
        return false;
    return renderer_.Attach(&picture_, labels_.get());
}

void HeadlessView::SetZoom(double degrees) {
    camera_.SetCamera(camera_.Distance(), degrees);
}

void HeadlessView::DrawScene() {
    camera_.Redraw(renderer_, &scene_, nullptr);
}

} // namespace quill
