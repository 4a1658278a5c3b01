/*
 * Sets up the drawing context for a window's client area and, on destruction, reports the drawn
 * area to the window system.
 */
#include "platform/gdi/KClientDC.h"

#include "platform/WindowSystem.h"

KClientDC::KClientDC(quill::WindowHandle window) {
    quill::WindowSystem* system = quill::WindowSystem::current();
    // A null or unknown window, or no current window system, gives an information context with no
    // window.
    if (!window || !system || !system->isWindow(window)) {
        AttachContext(std::make_unique<quill::DrawContext>(quill::ContextKind::Information), {});
        return;
    }
    const quill::DrawTarget target = system->drawTarget(window);
    AttachContext(std::make_unique<quill::DrawContext>(target, system->clientRect(window).size()),
                  window);
}

KClientDC::~KClientDC() {
    quill::WindowSystem* system = quill::WindowSystem::current();
    const quill::WindowHandle window = Window();
    quill::Rect drawn;
    // The drawn bounds must be taken before ReleaseContext destroys the context.
    if (Context())
        drawn = Context()->takeDrawnBounds();
    ReleaseContext();
    if (system && window && !drawn.isEmpty())
        system->markDrawn(window, drawn);
}
