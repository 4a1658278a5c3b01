#include "framework/KFormClass.h"

#include "framework/KWin.h"
#include "framework/TopWindows.h"
#include "platform/WindowSystem.h"

KFormClass::~KFormClass() {
    if (!window_)
        return;
    if (!listed_)
        delete window_;
    else if (window_->HasOption(win_option::Modal))
        RemoveTopWindow(window_);
}

bool KFormClass::CreateWindow(KWin* parent, int id) {
    if (!window_)
        window_ = CreateObject();
    if (!window_)
        return false;
    parent_ = parent;
    if (!AddTopWindow(parent, id, window_))
        return false;
    for (int i = 1; i <= TopWindowCount(); ++i)
        if (TopWindowAt(i) == window_)
            listed_ = true;
    return true;
}

int KFormClass::Show() {
    if (!window_ || !window_->HasWindow())
        return 0;
    if (!window_->HasOption(win_option::Modal)) {
        window_->Show(window_->ShowCommand());
        return 0;
    }
    window_->SetOption(win_option::ReenablesParent, true);
    // Only the parent window itself is disabled: the window system keeps
    // input from everything inside a disabled window, and children keep
    // their own enabled state for when the parent takes input again.
    quill::WindowSystem* system = quill::WindowSystem::current();
    KWin0* parent = window_->Parent();
    const bool disableParent = system && parent && parent->HasWindow() && parent->IsEnabled();
    if (disableParent)
        system->enableWindow(parent->Handle(), false);
    window_->Show(quill::ShowCommand::ShowNormal);
    const int result = window_->RunModal();
    // A run ended by a quit leaves the window up; the parent is not left
    // without input either way.
    if (disableParent && parent->HasWindow())
        system->enableWindow(parent->Handle(), true);
    window_->RemoveFromParentList();
    return result;
}
