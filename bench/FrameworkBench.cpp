// What the window framework adds to the window system, on the headless
// backend. Each framework case has a twin that does the same work with a
// bare window procedure; the difference is the framework's share:
//   - a mouse move handed to a window (sent, and injected at the backend),
//     through the five levels to the OnMouseMove hook;
//   - a full repaint of a main window with 100 children.
#include "framework/KWin.h"
#include "framework/MessageLoop.h"
#include "platform/HeadlessBackend.h"
#include "platform/WindowSystem.h"
#include "platform/gdi/KDC.h"
#include "platform/gdi/KPaintDC.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace quill;

constexpr const char* kBareClass = "BareBench";
constexpr const char* kBareDcClass = "BareDcBench";
constexpr int kChildColumns = 10;
constexpr int kChildRows = 10;
constexpr uint32_t kChildColour = 0xC0E0F0;

// The bare twin: a window procedure that counts mouse moves and fills what
// it must paint.
int bareMoves = 0;

intptr_t bareProcedure(WindowHandle window, msg::Id message, uintptr_t wParam, intptr_t lParam) {
    WindowSystem& system = *WindowSystem::current();
    switch (message) {
    case msg::MouseMove:
        ++bareMoves;
        return 0;
    case msg::Paint: {
        const DrawTarget target = system.beginPaint(window);
        if (target.isValid())
            target.surface->fillRect(target.clip.bounds(), kChildColour, target.clip);
        system.endPaint(window, target);
        return 0;
    }
    default:
        return system.defaultProcedure(window, message, wParam, lParam);
    }
}

// The same paint through the drawing layer (a paint context and its fill),
// as every window draws: what remains between this and the framework is the
// framework's own share.
intptr_t bareDcProcedure(WindowHandle window, msg::Id message, uintptr_t wParam, intptr_t lParam) {
    if (message != msg::Paint)
        return bareProcedure(window, message, wParam, lParam);
    KPaintDC dc(window);
    const Rect client = WindowSystem::current()->clientRect(window);
    dc.FillRect(0, 0, client.right - 1, client.bottom - 1, kChildColour);
    return 0;
}

class CountingWindow : public KWin {
public:
    explicit CountingWindow(WindowKind kind) {
        SetKind(kind);
        SetOption(win_option::CreatedVisible, true);
        SetOption(win_option::KeepsChildList, true);
    }
    void OnMouseMove(const KMouseEvent& event) override {
        ++moves;
        lastX = event.x;
    }
    void PaintClient(KDC& dc, const KRect& client, const KRect& /*update*/) override {
        dc.FillRect(client.left, client.top, client.right, client.bottom, kChildColour);
    }
    int moves = 0;
    int lastX = 0;
};

struct Screen {
    HeadlessBackend* backend = nullptr;
    std::unique_ptr<WindowSystem> system;

    Screen() {
        auto headless = std::make_unique<HeadlessBackend>(Size{1920, 1080});
        backend = headless.get();
        system = std::make_unique<WindowSystem>(std::move(headless));
        WindowClass bare;
        bare.name = kBareClass;
        bare.procedure = bareProcedure;
        system->registerClass(bare);
        bare.name = kBareDcClass;
        bare.procedure = bareDcProcedure;
        system->registerClass(bare);
    }

    WindowHandle bareWindow(WindowKind kind, WindowHandle parent, const Rect& rect,
                            const char* className = kBareClass) {
        WindowCreation creation;
        creation.className = className;
        creation.kind = kind;
        creation.parent = parent;
        creation.rect = rect;
        creation.visible = true;
        return system->createWindow(creation);
    }

    void pump() { PumpWaitingMessages(); }
};

// ---------------------------------------------------------------- mouse move

// The timed loops: moves sent straight to a window, or injected at the
// backend and pumped through the window system.
void sendMoves(benchmark::State& state, Screen& screen, WindowHandle window) {
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) & 255;
        screen.system->sendMessage(window, msg::MouseMove, 0, packPoint({100 + step, 200}));
    }
}

void injectMoves(benchmark::State& state, Screen& screen) {
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) & 255;
        screen.backend->moveMouse({200 + step, 300});
        screen.pump();
    }
}

void BM_MouseMoveSentBare(benchmark::State& state) {
    Screen screen;
    const WindowHandle top = screen.bareWindow(WindowKind::Main, {}, {0, 0, 800, 600});
    screen.system->showWindow(top, ShowCommand::ShowNormal);
    screen.pump();
    sendMoves(state, screen, top);
    benchmark::DoNotOptimize(bareMoves);
}
BENCHMARK(BM_MouseMoveSentBare);

void BM_MouseMoveSentThroughLevels(benchmark::State& state) {
    Screen screen;
    CountingWindow top(WindowKind::Main);
    if (!top.Create(nullptr, 0, {0, 0, 799, 599})) {
        state.SkipWithError("no window");
        return;
    }
    top.Show(ShowCommand::ShowNormal);
    screen.pump();
    sendMoves(state, screen, top.Handle());
    benchmark::DoNotOptimize(top.moves);
}
BENCHMARK(BM_MouseMoveSentThroughLevels);

// Injected at the backend: hit testing, the queue, the cursor message and
// dispatch, as a real move goes.
void BM_MouseMoveInjectedBare(benchmark::State& state) {
    Screen screen;
    const WindowHandle top = screen.bareWindow(WindowKind::Main, {}, {0, 0, 800, 600});
    screen.bareWindow(WindowKind::Child, top, {100, 100, 700, 500});
    screen.system->showWindow(top, ShowCommand::ShowNormal);
    screen.pump();
    injectMoves(state, screen);
    benchmark::DoNotOptimize(bareMoves);
}
BENCHMARK(BM_MouseMoveInjectedBare);

void BM_MouseMoveInjectedThroughLevels(benchmark::State& state) {
    Screen screen;
    CountingWindow top(WindowKind::Main);
    CountingWindow child(WindowKind::Child);
    if (!top.Create(nullptr, 0, {0, 0, 799, 599}) || !child.Create(&top, 1, {100, 100, 699, 499})) {
        state.SkipWithError("no window");
        return;
    }
    top.Show(ShowCommand::ShowNormal);
    screen.pump();
    injectMoves(state, screen);
    if (child.moves == 0)
        state.SkipWithError("the moves never arrived");
    benchmark::DoNotOptimize(child.lastX);
}
BENCHMARK(BM_MouseMoveInjectedThroughLevels);

// ---------------------------------------------------------------- repaint

// 100 children of 60 x 40 in a 10 x 10 grid; every child and the main
// window are invalidated and painted, then presented.
Rect childRect(int index) {
    const int column = index % kChildColumns;
    const int row = index / kChildColumns;
    return Rect::fromOriginSize({4 + column * 64, 4 + row * 44}, {60, 40});
}

// Argument 0: the bare procedure fills the surface itself; 1: it paints
// through the drawing layer.
void BM_RepaintHundredChildrenBare(benchmark::State& state) {
    Screen screen;
    const char* className = state.range(0) ? kBareDcClass : kBareClass;
    const WindowHandle top = screen.bareWindow(WindowKind::Main, {}, {0, 0, 650, 450}, className);
    std::vector<WindowHandle> children;
    for (int i = 0; i < kChildColumns * kChildRows; ++i)
        children.push_back(screen.bareWindow(WindowKind::Child, top, childRect(i), className));
    screen.system->showWindow(top, ShowCommand::ShowNormal);
    screen.pump();
    for (auto _ : state) {
        screen.system->invalidateRect(top, std::nullopt, true);
        for (const WindowHandle child : children)
            screen.system->invalidateRect(child, std::nullopt, true);
        screen.pump();
    }
    state.SetItemsProcessed(state.iterations() * 101);
}
BENCHMARK(BM_RepaintHundredChildrenBare)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RepaintHundredChildrenThroughLevels(benchmark::State& state) {
    Screen screen;
    CountingWindow top(WindowKind::Main);
    if (!top.Create(nullptr, 0, {0, 0, 649, 449})) {
        state.SkipWithError("no window");
        return;
    }
    std::vector<std::unique_ptr<CountingWindow>> children;
    for (int i = 0; i < kChildColumns * kChildRows; ++i) {
        auto child = std::make_unique<CountingWindow>(WindowKind::Child);
        child->SetFrameStyle(static_cast<int>(state.range(0)));
        const Rect r = childRect(i);
        if (!child->Create(&top, i + 1, KRect::FromRect(r))) {
            state.SkipWithError("no child window");
            return;
        }
        children.push_back(std::move(child));
    }
    top.Show(ShowCommand::ShowNormal);
    screen.pump();
    for (auto _ : state) {
        top.Invalidate(true);
        for (const auto& child : children)
            child->Invalidate(true);
        screen.pump();
    }
    state.SetItemsProcessed(state.iterations() * 101);
}
// Argument: the children's frame style (0 none: the same pixels as the
// bare twin; 2 a sunken edge).
BENCHMARK(BM_RepaintHundredChildrenThroughLevels)
    ->Arg(frame_style::None)
    ->Arg(frame_style::Sunken)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
