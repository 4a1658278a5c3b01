// The window system on the headless backend: what a full repaint of a large
// window costs from invalidation to presentation, and how long an injected
// mouse move takes to reach the screen as the paint it causes.
#include "platform/HeadlessBackend.h"
#include "platform/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quill;

// Windows of this class fill what they must paint and, on a mouse move,
// ask for a small square around the pointer to be painted again.
intptr_t benchProcedure(WindowHandle window, msg::Id message, uintptr_t wParam, intptr_t lParam) {
    WindowSystem& system = *WindowSystem::current();
    switch (message) {
    case msg::Paint: {
        const DrawTarget target = system.beginPaint(window);
        if (target.isValid())
            target.surface->fillRect(target.clip.bounds(), 0x3060C0, target.clip);
        system.endPaint(window, target);
        return 0;
    }
    case msg::MouseMove: {
        const Point p = unpackPoint(lParam);
        system.invalidateRect(window, Rect{p.x - 8, p.y - 8, p.x + 8, p.y + 8}, false);
        return 0;
    }
    default:
        return system.defaultProcedure(window, message, wParam, lParam);
    }
}

struct Bench {
    HeadlessBackend* screen = nullptr;
    std::unique_ptr<WindowSystem> system;
    WindowHandle top;

    explicit Bench(Size size) {
        auto backend = std::make_unique<HeadlessBackend>(Size{1920, 1080});
        screen = backend.get();
        system = std::make_unique<WindowSystem>(std::move(backend));
        WindowClass windowClass;
        windowClass.name = "Bench";
        windowClass.procedure = benchProcedure;
        system->registerClass(windowClass);
        WindowCreation creation;
        creation.className = "Bench";
        creation.kind = WindowKind::Main;
        creation.rect = Rect::fromOriginSize({0, 0}, size);
        creation.visible = true;
        top = system->createWindow(creation);
        pump();
    }

    // Handles every message there is; the last peek presents what was painted.
    void pump() {
        Message message;
        while (system->peekMessage(message, PeekMode::Remove))
            system->dispatchMessage(message);
    }
};

void BM_PresentFullRepaint1920x1080(benchmark::State& state) {
    Bench bench({1920, 1080});
    for (auto _ : state) {
        bench.system->invalidateRect(bench.top, std::nullopt, false);
        bench.pump();
    }
    state.SetBytesProcessed(state.iterations() * 1920LL * 1080 * 4);
}
BENCHMARK(BM_PresentFullRepaint1920x1080)->Unit(benchmark::kMillisecond);

void BM_MouseMoveToPresentedPaint(benchmark::State& state) {
    Bench bench({800, 600});
    WindowCreation creation;
    creation.className = "Bench";
    creation.kind = WindowKind::Child;
    creation.parent = bench.top;
    creation.rect = {100, 100, 700, 500};
    creation.visible = true;
    if (!bench.system->createWindow(creation)) {
        state.SkipWithError("no child window");
        return;
    }
    bench.pump();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 200;
        bench.screen->moveMouse({200 + step, 300});
        bench.pump();
    }
    benchmark::DoNotOptimize(bench.screen->screenPixel(bench.top, {200, 300}));
}
BENCHMARK(BM_MouseMoveToPresentedPaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
