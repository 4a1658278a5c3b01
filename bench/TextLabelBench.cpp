// Drawing many short labels (atom names) through a context, as a window full
// of labels or the label pass of a frame does: with every glyph shaped and
// rendered afresh, and with the glyph cache warm.
//
//   build/release/bench/text_bench --benchmark_filter=Labels
//
// The figure to compare is items_per_second (labels per second).
#include "platform/Surface.h"
#include "platform/draw/FontSystem.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KFont.h"
#include "platform/text/GlyphCache.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

namespace {

using namespace quill;

constexpr int kLabels = 10000;
constexpr std::array<std::string_view, 10> kNames{"Ca", "N", "O", "C",  "H",
                                                  "Fe", "S", "P", "Cl", "Zn"};

// Ten thousand labels spread over a 1000 x 600 surface.
void drawLabels(KDC& dc) {
    for (int i = 0; i < kLabels; ++i)
        dc.TextOut(7 * (i % 140), 20 + 13 * ((i / 140) % 44), kNames[size_t(i) % kNames.size()]);
}

struct LabelScene {
    Surface surface{1000, 600, 0x000000};
    KDC dc{wholeSurfaceTarget(surface)};
    KFont font{"Arial", -18};

    LabelScene() {
        dc.Select(font);
        dc.SetTextColour(0xFFFFFF);
    }
};

GlyphCache* glyphCache() {
    return FontSystem::forThread().glyphCache();
}

void BM_LabelsWithoutCache(benchmark::State& state) {
    LabelScene scene;
    if (!glyphCache()) {
        state.SkipWithError("no fonts");
        return;
    }
    glyphCache()->SetEnabled(false);
    for (auto _ : state)
        drawLabels(scene.dc);
    glyphCache()->SetEnabled(true);
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelsWithoutCache)->Unit(benchmark::kMillisecond);

void BM_LabelsWarmCache(benchmark::State& state) {
    LabelScene scene;
    if (!glyphCache()) {
        state.SkipWithError("no fonts");
        return;
    }
    glyphCache()->SetEnabled(true);
    drawLabels(scene.dc);
    for (auto _ : state)
        drawLabels(scene.dc);
    state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelsWarmCache)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
