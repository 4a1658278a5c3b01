/*
 * Begins the window system's paint for a window and draws through a context the size of its client
 * area. The destructor releases that context before ending the paint with the same target.
 */
#include "platform/gdi/KPaintDC.h"

#include "platform/WindowSystem.h"

KPaintDC::KPaintDC(quill::WindowHandle window) {
    quill::WindowSystem* system = quill::WindowSystem::current();
    if (!system || !system->isWindow(window))
        return;
    target_ = system->beginPaint(window);
    AttachContext(std::make_unique<quill::DrawContext>(target_, system->clientRect(window).size()),
                  window);
}

KPaintDC::~KPaintDC() {
    ReleaseContext();
    quill::WindowSystem* system = quill::WindowSystem::current();
    if (system && target_.isValid())
        system->endPaint(Window(), target_);
}
