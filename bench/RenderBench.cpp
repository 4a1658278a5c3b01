// Frame times of the renderer on real molecules: the camera, BeginFrame and
// RenderObjectList over a scene already built, as a redraw of the 3D view
// after its background fill. The camera turns one degree per frame, as a
// drag does.
//
// The zoom angles make the molecules as large in the picture as RasMol
// 2.7.6 draws them by default (measured from its pictures: 4.0 and 7.25
// pixels per angstrom for pdb3p3w at 800x600 and 1920x1080, 4.2 and 7.6 for
// the pdb1tw7 boxes), so that frame times can be compared with its
// (bench/rasmol-compare.sh). They are the angles seen from 55; the camera
// stands further out from these molecules, and narrows them to the same
// width. QUILL_BENCH_FITTED=1 keeps the zoom the program itself fits
// instead.
//
// Every case draws on one core, as the targets are set; volume boxes, which
// the renderer shares out among threads, are also timed on every processor
// ("volume-all-cores").
#include "app/HeadlessView.h"
#include "molecule/KMolecule.h"

#include "TestData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <string>

namespace {

using quill::HeadlessView;
namespace mode = quill::displayMode;

struct Case {
    const char* file;
    int32_t displayFlags;
    int width;
    int height;
    double rasmolZoom;
    int threads = 1;
};

// One view per file, kept for every case of it: reading the 100,000-atom
// file takes longer than many frames.
HeadlessView* viewOf(const std::string& file) {
    static std::map<std::string, std::unique_ptr<HeadlessView>> views;
    auto found = views.find(file);
    if (found != views.end())
        return found->second.get();
    const std::filesystem::path path = quill::test::testDataFile("readers/" + file);
    auto view = std::make_unique<HeadlessView>(std::string(QUILL_SOURCE_DIR) + "/data/atoms.ini");
    if (path.empty() || !view->Load(path.string()).empty())
        view.reset();
    return views.emplace(file, std::move(view)).first->second.get();
}

// The zoom angle that shows from `distance` what `zoomFrom55` shows from 55.
double sameWidthFrom(double distance, double zoomFrom55) {
    constexpr double kDegrees = std::numbers::pi / 180.0;
    return std::atan(55.0 * std::tan(zoomFrom55 * kDegrees) / distance) / kDegrees;
}

void frame(benchmark::State& state, Case c) {
    HeadlessView* view = viewOf(c.file);
    if (!view) {
        state.SkipWithError("the shared test file is missing (QUILL_TESTDATA)");
        return;
    }
    view->Build(c.displayFlags);
    view->Renderer().SetThreadCount(c.threads);
    if (!view->SetSize(c.width, c.height)) {
        state.SkipWithError("cannot make the picture");
        return;
    }
    static const bool fitted = std::getenv("QUILL_BENCH_FITTED") != nullptr;
    if (!fitted)
        view->SetZoom(sameWidthFrom(view->Camera().Distance(), c.rasmolZoom));
    quill::ViewCamera& camera = view->Camera();
    camera.SetAzimuthPosition(-60);
    camera.SetElevationPosition(-20);
    view->Clear(0);
    for (auto _ : state) {
        camera.SetAzimuthPosition(camera.AzimuthPosition() + 1);
        view->DrawScene();
    }
    state.counters["objects"] = view->Scene().ObjectCount();
}

constexpr const char* k11k = "pdb3p3w.pdb";
constexpr const char* k11kBonded = "pdb3p3w.hin";
constexpr const char* k50k = "pdb1tw7_step3_charmm2namd.pdb";
constexpr const char* k100k = "pdb1tw7_step3_charmm2namd_doubled_h36.pdb";

constexpr double k11kSmall = 61.0, k11kLarge = 67.5;
constexpr double k50kSmall = 60.0, k50kLarge = 66.5;

void registerCase(const std::string& name, Case c, int iterations = 0) {
    auto* benchmark = benchmark::RegisterBenchmark(name.c_str(), frame, c);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
    if (iterations > 0)
        benchmark->Iterations(iterations);
}

void registerAll() {
    const struct {
        const char* name;
        int32_t flags;
        int iterations; // the slow modes run a few frames only
    } modes[] = {{"sphere", mode::kSphere, 0},           {"ball-line", mode::kBallLine, 0},
                 {"line-label", mode::kLineLabel, 0},    {"ball-cylinder", mode::kBallCylinder, 5},
                 {"translucent", mode::kTranslucent, 5}, {"volume", mode::kVolume, 2}};
    for (const auto& m : modes) {
        const std::string suffix = std::string("/") + m.name;
        registerCase("11k" + suffix + "/800x600", {k11k, m.flags, 800, 600, k11kSmall},
                     m.iterations);
        registerCase("11k" + suffix + "/1920x1080", {k11k, m.flags, 1920, 1080, k11kLarge},
                     m.iterations);
        registerCase("50k" + suffix + "/800x600", {k50k, m.flags, 800, 600, k50kSmall},
                     m.iterations);
        registerCase("50k" + suffix + "/1920x1080", {k50k, m.flags, 1920, 1080, k50kLarge},
                     m.iterations);
    }
    const int processors = quill::WorkerPool::ProcessorCount();
    registerCase("11k/volume-all-cores/800x600",
                 {k11k, mode::kVolume, 800, 600, k11kSmall, processors}, 2);
    registerCase("11k/volume-all-cores/1920x1080",
                 {k11k, mode::kVolume, 1920, 1080, k11kLarge, processors}, 2);
    registerCase("50k/volume-all-cores/800x600",
                 {k50k, mode::kVolume, 800, 600, k50kSmall, processors}, 2);
    registerCase("50k/volume-all-cores/1920x1080",
                 {k50k, mode::kVolume, 1920, 1080, k50kLarge, processors}, 2);
    for (const auto& m : modes) {
        if (m.flags != mode::kSphere && m.flags != mode::kBallLine && m.flags != mode::kLineLabel)
            continue;
        const std::string suffix = std::string("/") + m.name;
        registerCase("100k" + suffix + "/800x600", {k100k, m.flags, 800, 600, k50kSmall});
        registerCase("100k" + suffix + "/1920x1080", {k100k, m.flags, 1920, 1080, k50kLarge});
    }
    // The bonded form of the 11k structure: its 23,000 bonds as lines and
    // cylinders.
    registerCase("11k-bonded/ball-line/800x600",
                 {k11kBonded, mode::kBallLine, 800, 600, k11kSmall});
    registerCase("11k-bonded/ball-cylinder/800x600",
                 {k11kBonded, mode::kBallCylinder, 800, 600, k11kSmall}, 5);
    registerCase("11k-bonded/line-label/800x600",
                 {k11kBonded, mode::kLineLabel, 800, 600, k11kSmall});
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
