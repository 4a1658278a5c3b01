// Drawing a label of six scripts with rich text, as a button or a status
// pane draws its text, with the fonts realised and the glyphs cached (the
// state of every repaint after the first). Beside it: the same label
// measured only, and the same characters drawn by one plain wide text call
// with one font, which is what the walk over the runs costs on top of.
//
//   build/release/bench/richtext_bench
//
// The figure to compare is the time per label (and items_per_second).
#include "base/KStr.h"
#include "framework/richtext/RichText.h"
#include "platform/Surface.h"
#include "platform/draw/DrawContext.h"
#include "platform/draw/FontSystem.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KFont.h"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

using namespace quill;

// 40 characters: Latin, Greek, Cyrillic, Japanese, Korean, Chinese, with a
// bold run and a colour in between.
constexpr std::string_view kLabel = "Atom Fe Ca \xce\x96\xce\xb5\xcf\x8d\xcf\x82 "
                                    "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0 "
                                    "\xe3\x81\xb2\xe3\x82\x89\xe3\x81\x8c\xe3\x81\xaa "
                                    "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 "
                                    "\xe4\xb8\xad\xe6\x96\x87 N=123";
constexpr int kLabelCharacters = 40;

KStr makeLabel() {
    KStr label = KStr::Utf8(kLabel.substr(0, 11), KChar::kDefaultSet);
    AppendStyleCommands(label, "b+C0C");
    label += KStr::Utf8(kLabel.substr(11, 9), KChar::kDefaultSet);
    AppendStyleCommands(label, "b-C00");
    label += KStr::Utf8(kLabel.substr(20), KChar::kDefaultSet);
    return label;
}

struct LabelScene {
    Surface surface{600, 60, 0xFFFFFF};
    KDC dc{wholeSurfaceTarget(surface)};
    KStr label = makeLabel();

    [[nodiscard]] bool IsValid(benchmark::State& state) const {
        if (!FontSystem::forThread().isAvailable()) {
            state.SkipWithError("no fonts");
            return false;
        }
        if (label.Count() != kLabelCharacters) {
            state.SkipWithError("the label is not 40 characters long");
            return false;
        }
        return true;
    }
};

void BM_DrawRichTextMixedLabel(benchmark::State& state) {
    LabelScene scene;
    if (!scene.IsValid(state))
        return;
    DrawRichTextAt(scene.dc, 4, 40, scene.label); // realise the fonts, fill the caches
    for (auto _ : state)
        DrawRichTextAt(scene.dc, 4, 40, scene.label);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawRichTextMixedLabel)->Unit(benchmark::kMicrosecond);

void BM_MeasureRichTextMixedLabel(benchmark::State& state) {
    LabelScene scene;
    if (!scene.IsValid(state))
        return;
    TextStyle style(&scene.dc);
    MeasureRichText(scene.dc, scene.label, style);
    for (auto _ : state) {
        TextStyle fresh(&scene.dc);
        MeasureRichText(scene.dc, scene.label, fresh);
        benchmark::DoNotOptimize(fresh.lastWidth);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeasureRichTextMixedLabel)->Unit(benchmark::kMicrosecond);

// The same characters in one call with one font: the floor rich text
// builds on.
void BM_PlainWideTextSameLabel(benchmark::State& state) {
    LabelScene scene;
    if (!scene.IsValid(state))
        return;
    KFont font(std::string_view("Arial"), -TextStyle::kDefaultHeight);
    scene.dc.Select(font);
    const std::u16string text = KStr::Utf8(kLabel, KChar::kDefaultSet).ToWide();
    scene.dc.TextOutW(4, 40, text);
    for (auto _ : state)
        scene.dc.TextOutW(4, 40, text);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainWideTextSameLabel)->Unit(benchmark::kMicrosecond);

// A label too wide for its rectangle: measured whole, then beginnings until
// one fits, then drawn with the dots.
void BM_DrawRichTextInRectShortened(benchmark::State& state) {
    LabelScene scene;
    if (!scene.IsValid(state))
        return;
    const TextRect rect{4, 10, 4 + 119, 10 + 23};
    TextStyle style(&scene.dc);
    DrawRichTextInRect(scene.dc, rect, scene.label, style, rich_align::Left);
    for (auto _ : state) {
        TextStyle fresh(&scene.dc);
        DrawRichTextInRect(scene.dc, rect, scene.label, fresh, rich_align::Left);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawRichTextInRectShortened)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
