// What the drawing context costs for the framework's heavy calls: showing a
// full-screen pixel surface (the picture widget's repaint), a full-window
// block transfer from a memory context (double-buffered panes), filled
// rectangles and lines.
//
//   build/release/bench/draw_bench
#include "base/KDIB.h"
#include "platform/Surface.h"
#include "platform/gdi/KBitmap.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KDIBDraw.h"
#include "platform/gdi/KMemDC.h"
#include "platform/gdi/KPen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quill;

// The full-HD size shared by every case; the pixel cases count 1920 × 1080 = 2,073,600 items per
// iteration, so items per second reads as pixels per second.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void BM_DrawSurface1920x1080(benchmark::State& state) {
    Surface screen(kWidth, kHeight);
    KDC dc(wholeSurfaceTarget(screen));
    KDIB picture;
    // A 32-bit picture the size of the screen; if it cannot be made, the case is skipped rather
    // than timed.
    if (!picture.Create(kWidth, kHeight, 32)) {
        state.SkipWithError("no surface");
        return;
    }
    // Filled once, before the loop, so that only Draw is timed.
    picture.Fill(0x336699);
    for (auto _ : state)
        Draw(picture, dc, 0, 0, {0, 0, kWidth, kHeight});
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DrawSurface1920x1080)->Unit(benchmark::kMillisecond);

void BM_BlitFromMemory1920x1080(benchmark::State& state) {
    Surface screen(kWidth, kHeight);
    KDC dc(wholeSurfaceTarget(screen));
    KMemDC memory(&dc);
    KBitmap bitmap;
    // Both the bitmap and selecting it into the memory context must succeed; the short-circuit
    // skips Select when the bitmap fails.
    if (!bitmap.CreateCompatible(dc, kWidth, kHeight) || !memory.Select(bitmap)) {
        state.SkipWithError("no bitmap");
        return;
    }
    // The source is filled once; the corners passed are the last pixel, kWidth - 1 and kHeight -
    // 1, as in the fill case below.
    memory.FillRect(0, 0, kWidth - 1, kHeight - 1, 0x102030);
    for (auto _ : state)
        dc.BitBlt(0, 0, kWidth, kHeight, memory, 0, 0);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_BlitFromMemory1920x1080)->Unit(benchmark::kMillisecond);

void BM_FillRect1920x1080(benchmark::State& state) {
    Surface screen(kWidth, kHeight);
    KDC dc(wholeSurfaceTarget(screen));
    for (auto _ : state)
        dc.FillRect(0, 0, kWidth - 1, kHeight - 1, 0x01000000 + 35);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillRect1920x1080)->Unit(benchmark::kMillisecond);

// Items here are lines, not pixels: 1000 per iteration.
void BM_Lines1000(benchmark::State& state) {
    Surface screen(kWidth, kHeight);
    KDC dc(wholeSurfaceTarget(screen));
    KPen pen(0x0000FF);
    // The pen is selected once, outside the timed loop.
    dc.Select(pen);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            dc.Line(i, 0, kWidth - 1 - i, kHeight - 1);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Lines1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
