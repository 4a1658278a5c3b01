/*
 * Builds a fresh headless window system for each test and clears the shared framework state at
 * both ends. A test may queue steps, which the backend's idle hook runs one at a time whenever the
 * message loop waits, waking the loop after each step.
 */
#include "FrameworkFixture.h"

#include "framework/AppState.h"
#include "framework/MessageLoop.h"
#include "framework/TopWindows.h"
#include "platform/VirtualKeys.h"

namespace quill::test {

namespace {

void resetFrameworkState() {
    while (KWin0* window = TopWindowAt(1))
        RemoveTopWindow(window);
    AppState& state = appState();
    state.loopRunning = false;
    state.exitCode = 0;
    state.appWindow = nullptr;
    state.trace = KStr();
    state.exitCallback = nullptr;
    state.pumpDepth = 0;
    KWin3::SetKeyGrabber(nullptr);
}

} // namespace

FrameworkTest::FrameworkTest() {
    auto backend = std::make_unique<HeadlessBackend>();
    screen = backend.get();
    system = std::make_unique<WindowSystem>(std::move(backend));
    resetFrameworkState();
    screen->setIdleScript([this] {
        if (steps_.empty())
            return;
        // The step leaves the queue before it runs, so a step that pumps or calls script again
        // does not find itself still queued.
        const auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        // Whatever the step did, the loop looks again.
        screen->wake();
    });
}

FrameworkTest::~FrameworkTest() {
    // The framework state is cleared before the window system is destroyed.
    resetFrameworkState();
    system.reset();
}

void FrameworkTest::pump() {
    PumpWaitingMessages();
}

void FrameworkTest::script(std::deque<std::function<void()>> steps) {
    steps_ = std::move(steps);
}

void FrameworkTest::clickAt(const KWin0& window, Point client, MouseButton button) {
    screen->click(onScreen(window, client), button);
    pump();
}

void FrameworkTest::typeKey(int virtualKey, std::initializer_list<int> modifiers) {
    // Modifiers go down before the key and come up after it, and a single pump then delivers all
    // of the events.
    for (int modifier : modifiers)
        screen->keyDown(modifier);
    screen->keyDown(virtualKey);
    screen->keyUp(virtualKey);
    for (int modifier : modifiers)
        screen->keyUp(modifier);
    pump();
}

} // namespace quill::test
