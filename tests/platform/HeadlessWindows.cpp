/*
 * A test fixture that builds a window system on a headless backend of 1920 × 1080 at the requested
 * device scale. It registers one window class whose static procedure forwards every message to the
 * live fixture through a static pointer. receive logs each message, then lets a test handler
 * answer it, paints the window's colour on Paint, or falls back to the default procedure. Tests
 * create windows, call pump to deliver what is queued, and then query the log.
 */
#include "HeadlessWindows.h"

namespace quill::test {

// The window procedure is a plain function, so it reaches the fixture through this pointer; only
// one fixture may be alive at a time.
HeadlessWindows* HeadlessWindows::current_ = nullptr;

HeadlessWindows::HeadlessWindows(int deviceScale) {
    auto backend = std::make_unique<HeadlessBackend>(Size{1920, 1080}, deviceScale);
    // The raw pointer is taken before ownership moves into the system, and it stays valid as long
    // as the system does.
    screen = backend.get();
    system = std::make_unique<WindowSystem>(std::move(backend));
    // Set before the class is registered, so messages sent while windows are created already reach
    // this fixture.
    current_ = this;
    WindowClass windowClass;
    windowClass.name = TestClass;
    windowClass.procedure = &HeadlessWindows::procedure;
    system->registerClass(windowClass);
}

HeadlessWindows::~HeadlessWindows() {
    // Windows hear of their destruction while the system still stands.
    for (WindowHandle top : system->topLevelWindows())
        system->destroyWindow(top);
    system.reset();
    current_ = nullptr;
}

intptr_t HeadlessWindows::procedure(WindowHandle window, msg::Id message, uintptr_t wParam,
                                    intptr_t lParam) {
    // A message arriving when no fixture is live is answered with 0.
    return current_ ? current_->receive({window, message, wParam, lParam}) : 0;
}

intptr_t HeadlessWindows::receive(const Received& message) {
    // Messages are logged before any handler runs, so messages a test takes over still appear in
    // the log.
    received_.push_back(message);
    if (const auto it = handlers_.find({message.window.value, message.id}); it != handlers_.end())
        if (const auto answer = it->second(message))
            return *answer;
    if (message.id == msg::Paint) {
        // beginPaint and endPaint are paired even for windows without a colour; only the fill is
        // skipped.
        const DrawTarget target = system->beginPaint(message.window);
        const auto colour = colours_.find(message.window.value);
        if (target.isValid() && colour != colours_.end())
            target.surface->fillRect(target.clip.bounds(), colour->second, target.clip);
        system->endPaint(message.window, target);
        return 0;
    }
    // Messages that no handler answers, other than Paint, go to the default procedure.
    return system->defaultProcedure(message.window, message.id, message.wParam, message.lParam);
}

WindowHandle HeadlessWindows::makeTopLevel(const Rect& screenRect, WindowKind kind,
                                           WindowHandle owner, bool visible) {
    WindowCreation creation;
    creation.className = TestClass;
    creation.kind = kind;
    // For top-level windows, the owner travels in the parent field.
    creation.parent = owner;
    creation.rect = screenRect;
    creation.visible = visible;
    return system->createWindow(creation);
}

WindowHandle HeadlessWindows::makeChild(WindowHandle parent, const Rect& rect, int id,
                                        bool visible) {
    WindowCreation creation;
    creation.className = TestClass;
    creation.kind = WindowKind::Child;
    creation.parent = parent;
    creation.rect = rect;
    creation.id = id;
    creation.visible = visible;
    return system->createWindow(creation);
}

void HeadlessWindows::handle(WindowHandle window, msg::Id id, Handler handler) {
    handlers_[{window.value, id}] = std::move(handler);
}

void HeadlessWindows::pump() {
    Message message;
    // Messages posted during dispatch are taken in the same loop, which ends when the queue is
    // empty or at Quit, which is not dispatched.
    while (system->peekMessage(message, PeekMode::Remove)) {
        if (message.id == msg::Quit)
            break;
        system->translateMessage(message);
        system->dispatchMessage(message);
    }
}

std::vector<msg::Id> HeadlessWindows::idsOf(WindowHandle window) const {
    std::vector<msg::Id> ids;
    for (const Received& r : received_)
        if (!window || r.window == window)
            ids.push_back(r.id);
    return ids;
}

std::vector<Received> HeadlessWindows::receivedBy(WindowHandle window, msg::Id id) const {
    std::vector<Received> found;
    for (const Received& r : received_)
        if (r.window == window && r.id == id)
            found.push_back(r);
    return found;
}

std::vector<Received> HeadlessWindows::receivedOf(msg::Id id) const {
    std::vector<Received> found;
    for (const Received& r : received_)
        if (r.id == id)
            found.push_back(r);
    return found;
}

} // namespace quill::test
