// Window classes, the framework's window procedure and the creation of a
// window object's window.
#include "framework/KWin0.h"

#include "base/ErrorLog.h"
#include "framework/ChildLayout.h"
#include "framework/KChildRecord.h"
#include "framework/MessageLoop.h"
#include "platform/WindowSystem.h"

namespace {

constexpr const char* kDefaultClassName = "KWindow";
constexpr const char* kModule = "kwin0";
constexpr int kCreateFailed = 4096;
constexpr int kRegisterFailed = 4097;
// Where a window with anchors but without a parent or a rectangle goes.
constexpr KRect kAnchoredWithoutParent{0, 0, 10, 10};

// Every framework window class has this procedure: it hands the message to
// the object bound to the window. Messages that arrive before the object is
// bound (while the window is being made) get the system's handling.
intptr_t frameworkProcedure(quill::WindowHandle window, quill::msg::Id message, uintptr_t wParam,
                            intptr_t lParam) {
    quill::WindowSystem* system = quill::WindowSystem::current();
    if (!system)
        return 0;
    if (auto* object = static_cast<KWin0*>(system->slot(window)))
        return object->Receive({window, message, wParam, lParam});
    return system->defaultProcedure(window, message, wParam, lParam);
}

bool isListedKind(quill::WindowKind kind) {
    return kind != quill::WindowKind::Main && kind != quill::WindowKind::ModalMain;
}

} // namespace

bool KWin0::RegisterWindowClass(const char* name) {
    quill::WindowSystem* system = System();
    if (!system || !name)
        return false;
    if (system->findClass(name))
        return true;
    quill::WindowClass record;
    record.name = name;
    record.procedure = &frameworkProcedure;
    record.doubleClicks = true;
    record.background = quill::sys_colour::value(quill::sys_colour::ButtonFace);
    record.cursor = quill::CursorShape::Arrow;
    AdjustClassRecord(record);
    return system->registerClass(record);
}

void KWin0::SetRequestedRect(const KRect& rect) {
    requested_ = rect;
    if (parent_ && parent_->handle_)
        anchorReference_ = parent_->LayoutArea().ToRect().size();
}

bool KWin0::Create(KWin0* parent, int id, const KRect& rect) {
    if (handle_)
        return true;
    if (!System() || !CanCreateUnder(parent))
        return false;
    id_ = id;
    parent_ = parent;
    BeforeCreate();

    if (HasOption(win_option::UsesGivenRect) || !rect.IsEmpty())
        requested_ = rect;
    if (anchors_ && requested_.IsEmpty())
        requested_ = parent_ && parent_->handle_ ? parent_->LayoutArea() : kAnchoredWithoutParent;
    // Anchored edges keep the distances they have now.
    SetRequestedRect(requested_);

    if (!CreateWindowNow()) {
        parent_ = nullptr;
        return false;
    }
    JoinParent();
    if (HasOption(win_option::KeepsChildList))
        EnsureChildRecord();
    if (!RunCreationHooks())
        return false;
    FinishCreation();
    return HasWindow();
}

bool KWin0::CreateWindowNow() {
    quill::WindowSystem* system = System();
    const char* className = WindowClassName();
    if (!className)
        className = kDefaultClassName;
    if (!RegisterWindowClass(className)) {
        ErrorLogWrite(kRegisterFailed, kModule, __LINE__);
        return false;
    }
    const quill::WindowKind kind = Kind();
    const KWinStyles styles = GetStyles();
    const bool hasParentWindow = parent_ && parent_->handle_;
    KRect placed = requested_;
    if (anchors_ && hasParentWindow && isChildKind(kind))
        placed = AnchoredRect(requested_, anchorReference_, parent_->LayoutArea(), anchors_);

    const std::string title = title_.ToUtf8();
    quill::WindowCreation creation;
    creation.className = className;
    creation.title = title;
    creation.kind = kind;
    // Main windows stand on their own; every other kind belongs to its parent.
    creation.parent =
        hasParentWindow && isListedKind(kind) ? parent_->handle_ : quill::WindowHandle{};
    creation.rect = placed.ToRect();
    creation.id = id_;
    creation.visible = styles.visible;
    creation.fixedSize = !styles.sizable;
    creation.createParam = this;
    const quill::WindowHandle window = system->createWindow(creation);
    if (!window) {
        ErrorLogWrite(kCreateFailed, kModule, __LINE__);
        return false;
    }
    handle_ = window;
    ++liveHandles_;
    system->setSlot(window, this);
    return true;
}

bool KWin0::RunCreationHooks() {
    bool cancel = false;
    AfterCreateLibrary(cancel);
    if (!cancel && handle_)
        AfterCreateApp(cancel);
    if (!cancel && handle_)
        return true;
    FailCreation();
    return false;
}

void KWin0::FailCreation() {
    // A main window that refuses to exist leaves the program nothing to
    // show: the loop ends.
    if (Kind() == quill::WindowKind::Main)
        ZvExit(0);
    Destroy();
    LeaveParent();
    parent_ = nullptr;
}

void KWin0::FinishCreation() {
    LayoutChildren();
    for (int i = 1; i <= ChildCount(); ++i)
        if (KWin0* child = ChildAt(i);
            child && child->handle_ && child->Kind() == quill::WindowKind::Child)
            child->OnParentCreated();
    if (!handle_)
        return;
    OnMoved();
    if (handle_)
        OnSized(size_report::Normal);
}
