// The first level's messages: life, size, closing and raw mouse input; and
// the modal run.
#include "framework/KWin0.h"

#include "framework/KChildRecord.h"
#include "framework/MessageLoop.h"
#include "framework/TopWindows.h"
#include "platform/WindowSystem.h"

#include <string>

namespace msg = quill::msg;

intptr_t KWin0::HandleMessage(const KMessage& message) {
    const auto point = [&] { return quill::unpackPoint(message.lParam); };
    const auto keys = static_cast<uint32_t>(message.wParam);
    switch (message.id) {
    case msg::Destroy:
        HandleDestroyed();
        return 0;
    case msg::Move:
        ReanchorChildrenOnMove();
        if (state_ & win_state::ReportsMove)
            OnMoved();
        return 0;
    case msg::Size:
        return HandleSizeMessage(message);
    case msg::Enable:
        message.wParam ? OnEnabled() : OnDisabled();
        return 0;
    case msg::Close:
    case msg::QueryEndSession:
        return HandleCloseMessage(message);
    case msg::QueryOpen:
        if (state_ & win_state::AnswersRestoreQuery) {
            bool cancel = false;
            OnRestoreQuery(cancel);
            return cancel ? 0 : 1;
        }
        break;
    case msg::ShowWindow:
        // Shown or hidden with a parent: the window itself did not change.
        if (message.lParam == 0)
            message.wParam ? OnShown() : OnHidden();
        break;
    case msg::GetMinMaxInfo:
        if (message.lParam)
            OnTrackSizeQuery(*reinterpret_cast<quill::MinMaxInfo*>(message.lParam));
        return 0;
    case msg::LeftButtonDown:
        OnRawLeftDown(point(), keys);
        return 0;
    case msg::RightButtonDown:
        OnRawRightDown(point(), keys);
        return 0;
    case msg::LeftButtonUp:
        OnRawLeftUp(point(), keys);
        return 0;
    case msg::MouseMove:
        OnRawMouseMove(point(), keys);
        return 0;
    default:
        break;
    }
    return DefaultProcess(message);
}

void KWin0::HandleDestroyed() {
    // A modal run of a window that is gone has nothing left to wait for.
    EndRun();
    OnDestroyed();
    if (!handle_)
        return;
    if (quill::WindowSystem* system = System())
        system->setSlot(handle_, nullptr);
    handle_ = {};
    --liveHandles_;
}

intptr_t KWin0::HandleSizeMessage(const KMessage& message) {
    const int previous = (state_ & win_state::SizeKindMask) >> win_state::SizeKindShift;
    int kind = size_report::Normal;
    switch (message.wParam) {
    case quill::size_kind::Minimised:
        kind = size_report::Minimised;
        break;
    case quill::size_kind::Maximised:
        kind = size_report::Maximised;
        break;
    case quill::size_kind::Restored:
        kind = previous == size_report::Restored || previous == size_report::Maximised
                   ? size_report::Restored
                   : size_report::Normal;
        break;
    default:
        break;
    }
    state_ = static_cast<uint16_t>((state_ & ~win_state::SizeKindMask) |
                                   (kind << win_state::SizeKindShift));
    if (message.wParam == quill::size_kind::Restored ||
        message.wParam == quill::size_kind::Maximised)
        LayoutChildren();
    if (handle_ && (state_ & win_state::ReportsSize))
        ReportSize(kind);
    return 0;
}

void KWin0::ReportSize(int sizeKind) {
    if (sizeKind != size_report::Normal) {
        OnSized(sizeKind);
        return;
    }
    // A size set from within OnSized is not reported again from inside it.
    if (state_ & win_state::InSizeReport)
        return;
    SetState(win_state::InSizeReport, true);
    OnSized(sizeKind);
    SetState(win_state::InSizeReport, false);
}

// Closing hides the window; it is destroyed only when its owner says so.
intptr_t KWin0::HandleCloseMessage(const KMessage& /*message*/) {
    const quill::WindowKind kind = Kind();
    bool closed = false;
    if (kind == quill::WindowKind::ModalMain || kind == quill::WindowKind::FramedChild) {
        bool cancel = false;
        OnCloseQuery(cancel);
        closed = !cancel;
        if (closed) {
            HideReenablingParent();
            // A modal run of a window nobody can see again would never end.
            if (kind == quill::WindowKind::ModalMain)
                EndRun();
        }
    } else {
        closed = EndModal(0);
    }
    if (closed && kind == quill::WindowKind::Main && AllTopWindowsHidden())
        ZvExitLoop();
    return closed ? 1 : 0;
}

bool KWin0::Close() {
    if (!handle_)
        return false;
    KStr& trace = AppTraceText();
    trace += "Close(";
    trace += std::to_string(id_);
    trace += "):";
    Send(msg::Close);
    return true;
}

bool KWin0::EndModal(int result) {
    if (!handle_)
        return false;
    bool cancel = false;
    OnCloseQuery(cancel);
    if (cancel)
        return false;
    HideReenablingParent();
    if (Kind() == quill::WindowKind::Main)
        EndChildRuns();
    result_ = result;
    EndRun();
    return true;
}

void KWin0::EndRun() {
    if (!childRecord_)
        return;
    childRecord_->exitFlag = 1;
    WakeMessageLoop();
}

void KWin0::HideReenablingParent() {
    // The parent was disabled for the modal run: it takes input again
    // before the window goes, so that it can become the active window.
    if (HasOption(win_option::ReenablesParent) && parent_ && parent_->handle_)
        if (quill::WindowSystem* system = System())
            system->enableWindow(parent_->handle_, true);
    Show(quill::ShowCommand::Hide);
}

void KWin0::EndChildRuns() {
    for (int i = 1; i <= ChildCount(); ++i)
        if (KWin0* child = ChildAt(i))
            child->EndRun();
}

int KWin0::RunModal() {
    if (!handle_)
        return result_;
    KChildRecord& record = EnsureChildRecord();
    record.exitFlag = 0;
    RunUntilFlag(record.exitFlag);
    return result_;
}

void KWin0::RunUntilFlag(const uint8_t& flag) {
    PumpMessages(flag);
}
