// The window object's life, its default hooks and the operations that work
// on its window.
#include "framework/KWin0.h"

#include "framework/KChildRecord.h"
#include "framework/KMessageHook.h"
#include "framework/KOwnerGroup.h"
#include "framework/TopWindows.h"
#include "platform/WindowSystem.h"

#include <algorithm>

// Counts every window object made and the destructor takes it back off, so LiveObjects is the
// number of objects not yet deleted.
KWin0::KWin0() {
    ++liveObjects_;
}

KWin0::~KWin0() {
    --liveObjects_;
    ForgetWindow(this);
    // Clearing each child's and dependent's parent_ makes their own LeaveParent, PopupOrigin and
    // ReportTarget see no parent rather than a freed one.
    if (childRecord_)
        for (int i = 1; i <= childRecord_->children.Count(); ++i)
            if (KWin0* child = childRecord_->children.At(i))
                child->parent_ = nullptr;
    for (KWin0* dependent : dependents_)
        dependent->parent_ = nullptr;
    // Takes this object out of its parent's lists and its owner group's list, so none of them
    // keeps a pointer to it.
    LeaveParent();
    SetOwnerGroup(nullptr);
    if (handle_) {
        // The derived parts are gone: the window's last messages go to the
        // system's default handling, not to half an object.
        quill::WindowSystem* system = System();
        const quill::WindowHandle window = handle_;
        // The handle is cleared before the window is destroyed, so HasWindow is false from here
        // on; liveHandles_ drops even when no window system is left to destroy the window.
        handle_ = {};
        if (system) {
            system->setSlot(window, nullptr);
            system->destroyWindow(window);
        }
        --liveHandles_;
    }
}

quill::WindowSystem* KWin0::System() {
    return quill::WindowSystem::current();
}

// The destructor stores null in the slot, so a window whose object is gone maps to null, as does
// any window when no window system runs.
KWin0* KWin0::FromHandle(quill::WindowHandle window) {
    quill::WindowSystem* system = System();
    return system ? static_cast<KWin0*>(system->slot(window)) : nullptr;
}

int KWin0::LiveObjects() {
    return liveObjects_;
}

int KWin0::LiveHandles() {
    return liveHandles_;
}

// ---------------------------------------------------------------- default hooks

int KWin0::GetLevel() const {
    return win_level::Win0;
}

int KWin0::GetModalResult() const {
    return result_;
}

int KWin0::ReservedA() {
    return 0;
}

void KWin0::SetActivateOnClick(bool on) {
    SetFlag(win_flag::ActivateOnClick, on);
}

void KWin0::SetActivateOnClickAll(bool on) {
    SetActivateOnClick(on);
    // Walks the child list depth first; windows in dependents_ (main windows with this parent,
    // windows taken out of the list) are not reached.
    for (int i = 1; i <= ChildCount(); ++i)
        if (KWin0* child = ChildAt(i))
            child->SetActivateOnClickAll(on);
}

bool KWin0::GetActivateOnClick() const {
    return (flags_ & win_flag::ActivateOnClick) != 0;
}

intptr_t KWin0::DefaultProcess(const KMessage& message) {
    quill::WindowSystem* system = System();
    // Without a window system the message is answered with 0.
    return system ? system->defaultProcedure(message.window, message.id, message.wParam,
                                             message.lParam)
                  : 0;
}

const char* KWin0::WindowClassName() const {
    return nullptr;
}

void KWin0::AdjustClassRecord(quill::WindowClass& /*record*/) {}

bool KWin0::CanCreateUnder(KWin0* /*parent*/) {
    return true;
}

KWinStyles KWin0::GetStyles() const {
    KWinStyles styles;
    // Only a child-kind window created with CreatedVisible starts visible; a window is sizable
    // unless its state has FixedSize.
    styles.visible = Kind() == quill::WindowKind::Child && HasOption(win_option::CreatedVisible);
    styles.sizable = (state_ & win_state::FixedSize) == 0;
    return styles;
}

void KWin0::BeforeCreate() {
    BeforeCreateHook();
}

void KWin0::AfterCreateLibrary(bool& /*cancel*/) {}
void KWin0::BeforeCreateHook() {}
void KWin0::AfterCreateApp(bool& /*cancel*/) {}
void KWin0::OnParentCreated() {}
void KWin0::OnShown() {}
void KWin0::OnHidden() {}
void KWin0::OnMoved() {}
void KWin0::OnSized(int /*sizeKind*/) {}
void KWin0::OnEnabled() {}
void KWin0::OnDisabled() {}
void KWin0::OnTrackSizeQuery(quill::MinMaxInfo& /*info*/) {}
void KWin0::OnRestoreQuery(bool& /*cancel*/) {}
void KWin0::OnCloseQuery(bool& /*cancel*/) {}
void KWin0::OnDestroyed() {}
void KWin0::OnRawLeftDown(quill::Point /*clientPos*/, uint32_t /*keys*/) {}
void KWin0::OnRawRightDown(quill::Point /*clientPos*/, uint32_t /*keys*/) {}
void KWin0::OnRawLeftUp(quill::Point /*clientPos*/, uint32_t /*keys*/) {}
void KWin0::OnRawMouseMove(quill::Point /*clientPos*/, uint32_t /*keys*/) {}
void KWin0::OnChildReport(KWin0& /*child*/, KChildReport /*report*/) {}

bool KWin0::HasFocus() const {
    quill::WindowSystem* system = System();
    return system && handle_ && system->focus() == handle_;
}

// A window without ActivateOnClick hands activation up, so the call climbs parents until one has
// the flag or there is no parent; the last one reached runs its own override.
void KWin0::OnActivate() {
    if (!GetActivateOnClick() && parent_)
        parent_->OnActivate();
}

int KWin0::ReservedB() {
    return 0;
}

int KWin0::OnEvent(int /*eventId*/, int /*subKind*/, std::span<const intptr_t> /*values*/) {
    return 0;
}

// ---------------------------------------------------------------- operations

bool KWin0::Destroy() {
    quill::WindowSystem* system = System();
    return system && handle_ && system->destroyWindow(handle_);
}

bool KWin0::Show(quill::ShowCommand command) {
    quill::WindowSystem* system = System();
    return system && handle_ && system->showWindow(handle_, command);
}

bool KWin0::MoveTo(int x, int y, bool redraw) {
    if (!handle_ || !System())
        return false;
    // Works in SetRect's coordinates: a window at (10, 20, 59, 49) moved to (100, 100) is offset
    // by (90, 80) to (100, 100, 149, 129), keeping its size.
    const KRect current = RectForSetRect();
    return SetRect(current.Offset(x - current.left, y - current.top), redraw);
}

bool KWin0::SetSize(int width, int height, bool redraw) {
    if (!handle_ || !System())
        return false;
    KRect rect = RectForSetRect();
    // Width and height are clamped at 0: with left 10, width 50 gives right 59 and width -5 gives
    // right 9, an empty rectangle.
    rect.right = rect.left + std::max(width, 0) - 1;
    rect.bottom = rect.top + std::max(height, 0) - 1;
    return SetRect(rect, redraw);
}

bool KWin0::SetRect(const KRect& rect, bool redraw) {
    if (!handle_ || !System())
        return false;
    // The pop-up offset is added before the rectangle is stored, so the requested rectangle
    // includes the parent's corner.
    const quill::Point origin = PopupOrigin();
    const KRect placed = rect.Offset(origin.x, origin.y);
    SetRequestedRect(placed);
    return PlaceAt(placed, redraw);
}

// Any other kind, a missing parent or a parent without a window gives 0, 0, so the offsets in
// SetRect and RectForSetRect change nothing.
quill::Point KWin0::PopupOrigin() const {
    // A pop-up belonging to a window is placed relative to that window.
    if (Kind() != quill::WindowKind::Popup || !parent_ || !parent_->handle_)
        return {};
    const KRect parentRect = parent_->GetWindowRect();
    return {parentRect.left, parentRect.top};
}

KRect KWin0::RectForSetRect() const {
    const quill::Point origin = PopupOrigin();
    // Undoes SetRect's offset so MoveTo and SetSize start from the rectangle SetRect would take;
    // System() is used unchecked, so callers test it and handle_ first.
    return KRect::FromRect(System()->rectInParent(handle_)).Offset(-origin.x, -origin.y);
}

bool KWin0::PlaceAt(const KRect& rect, bool /*redraw*/) {
    // The window system repaints what a move uncovers and changes, so the
    // redraw flag asks for nothing more.
    quill::WindowSystem* system = System();
    return system && handle_ && system->moveWindow(handle_, rect.ToRect());
}

KRect KWin0::GetWindowRect() const {
    quill::WindowSystem* system = System();
    // Without a window the default KRect (0, 0, -1, -1) comes back, which is empty and 0 wide.
    return system && handle_ ? KRect::FromRect(system->windowRect(handle_)) : KRect{};
}

KRect KWin0::GetClientRect() const {
    quill::WindowSystem* system = System();
    return system && handle_ ? KRect::FromRect(system->clientRect(handle_)) : KRect{};
}

quill::Point KWin0::ClientToScreen(quill::Point client) const {
    quill::WindowSystem* system = System();
    return system && handle_ ? system->clientToScreen(handle_, client) : quill::Point{};
}

quill::Point KWin0::ScreenToClient(quill::Point screen) const {
    quill::WindowSystem* system = System();
    return system && handle_ ? system->screenToClient(handle_, screen) : quill::Point{};
}

bool KWin0::Invalidate(bool erase) {
    quill::WindowSystem* system = System();
    return system && handle_ && system->invalidateRect(handle_, std::nullopt, erase);
}

bool KWin0::InvalidateRect(const KRect& rect, bool erase) {
    quill::WindowSystem* system = System();
    return system && handle_ && system->invalidateRect(handle_, rect.ToRect(), erase);
}

bool KWin0::Update() {
    quill::WindowSystem* system = System();
    return system && handle_ && system->updateWindow(handle_);
}

bool KWin0::Repaint() {
    // Update runs only when Invalidate succeeded, so Repaint is false without a window.
    return Invalidate(true) && Update();
}

bool KWin0::Enable(bool on, bool repaint) {
    quill::WindowSystem* system = System();
    if (!system || !handle_)
        return false;
    // The window system's answer is not checked, so Enable returns true whenever a window exists;
    // children are enabled with repaint off, so only this window is invalidated, and dependents_
    // and non-child kinds are left alone.
    system->enableWindow(handle_, on);
    for (int i = 1; i <= ChildCount(); ++i)
        if (KWin0* child = ChildAt(i); child && child->handle_ && isChildKind(child->Kind()))
            child->Enable(on, false);
    if (repaint)
        Invalidate(true);
    return true;
}

bool KWin0::IsVisible() const {
    quill::WindowSystem* system = System();
    return system && handle_ && system->isVisible(handle_);
}

bool KWin0::IsEnabled() const {
    quill::WindowSystem* system = System();
    return system && handle_ && system->isEnabled(handle_);
}

bool KWin0::IsIconic() const {
    quill::WindowSystem* system = System();
    return system && handle_ && system->isMinimised(handle_);
}

bool KWin0::IsZoomed() const {
    quill::WindowSystem* system = System();
    return system && handle_ && system->isMaximised(handle_);
}

bool KWin0::SetTitle(const KStr& title) {
    // Kept without a window too: Create gives it to the window it makes.
    title_ = title;
    quill::WindowSystem* system = System();
    return system && handle_ && system->setTitle(handle_, title_);
}

intptr_t KWin0::Send(quill::msg::Id message, uintptr_t wParam, intptr_t lParam) {
    quill::WindowSystem* system = System();
    // Without a window this returns 0, which cannot be told apart from a message answered with 0.
    return system && handle_ ? system->sendMessage(handle_, message, wParam, lParam) : 0;
}

bool KWin0::Post(quill::msg::Id message, uintptr_t wParam, intptr_t lParam) {
    quill::WindowSystem* system = System();
    return system && handle_ && system->postMessage(handle_, message, wParam, lParam);
}

// ---------------------------------------------------------------- identity and options

quill::WindowKind KWin0::Kind() const {
    return static_cast<quill::WindowKind>(kindOptions_ & win_option::KindMask);
}

bool KWin0::SetKind(quill::WindowKind kind, bool redraw) {
    const auto bits = static_cast<uint16_t>(kind);
    // Before creation the kind is only stored, and UsesGivenRect is set for the child kind but not
    // cleared for others; on a live window the kind is stored only once the window system accepted
    // it.
    if (!handle_) {
        kindOptions_ = static_cast<uint16_t>((kindOptions_ & ~win_option::KindMask) | bits);
        if (kind == quill::WindowKind::Child)
            kindOptions_ |= win_option::UsesGivenRect;
        return true;
    }
    quill::WindowSystem* system = System();
    if (!system || !system->setKind(handle_, kind))
        return false;
    kindOptions_ = static_cast<uint16_t>((kindOptions_ & ~win_option::KindMask) | bits);
    if (redraw)
        Invalidate(true);
    return true;
}

void KWin0::SetOption(uint16_t option, bool on) {
    // The kind has its own setter; options never touch it.
    option &= static_cast<uint16_t>(~win_option::KindMask);
    kindOptions_ = static_cast<uint16_t>(on ? kindOptions_ | option : kindOptions_ & ~option);
}

void KWin0::SetState(uint16_t bits, bool on) {
    state_ = static_cast<uint16_t>(on ? state_ | bits : state_ & ~bits);
}

void KWin0::SetFlag(uint8_t flag, bool on) {
    flags_ = static_cast<uint8_t>(on ? flags_ | flag : flags_ & ~flag);
}

KDock KWin0::Dock() const {
    // The dock side sits in the DockMask bits of kindOptions_, shifted by DockShift; SetDock
    // replaces only those bits.
    return static_cast<KDock>((kindOptions_ & win_option::DockMask) >> win_option::DockShift);
}

void KWin0::SetDock(KDock side) {
    kindOptions_ = static_cast<uint16_t>((kindOptions_ & ~win_option::DockMask) |
                                         (static_cast<uint16_t>(side) << win_option::DockShift));
}

// ---------------------------------------------------------------- children

KChildRecord& KWin0::EnsureChildRecord() {
    // The child record is made on first need; until then ChildCount is 0 and ChildAt null.
    if (!childRecord_)
        childRecord_ = std::make_unique<KChildRecord>();
    return *childRecord_;
}

int KWin0::ChildCount() const {
    return childRecord_ ? childRecord_->children.Count() : 0;
}

KWin0* KWin0::ChildAt(int index) const {
    return childRecord_ ? childRecord_->children.At(index) : nullptr;
}

// Indices run 1..ChildCount; the first child in list order with the id wins, and dependents_ are
// not searched.
KWin0* KWin0::ChildById(int id) const {
    for (int i = 1; i <= ChildCount(); ++i)
        if (KWin0* child = ChildAt(i); child && child->id_ == id)
            return child;
    return nullptr;
}

void KWin0::SetTabOrder(const KStr& ids) {
    // Resets the tab position, and makes the child record even when there are no children.
    KChildRecord& record = EnsureChildRecord();
    record.tabOrder = ids;
    record.tabPosition = 0;
}

void KWin0::SetOwnerGroup(KOwnerGroup* group) {
    // Setting the same group again returns early, so a window is never listed twice in one group;
    // a new group gets it at its tail.
    if (ownerGroup_ == group)
        return;
    if (ownerGroup_)
        ownerGroup_->windows_.RemoveAt(ownerGroup_->windows_.IndexOf(this), KRelease::Keep);
    ownerGroup_ = group;
    if (ownerGroup_)
        ownerGroup_->windows_.AddTail(this);
}

KOwnerGroup::~KOwnerGroup() {
    // Clears each window's back pointer, so a window deleted after its group does not reach the
    // gone group through SetOwnerGroup(nullptr).
    for (int i = 1; i <= windows_.Count(); ++i)
        if (KWin0* window = windows_.At(i))
            window->ownerGroup_ = nullptr;
}

KWin0* KWin0::ReportTarget() const {
    // The host wins unless the window has ReportsToParent; with no hosted group and no parent the
    // result is null.
    if (ownerGroup_ && ownerGroup_->Host() && !(flags_ & win_flag::ReportsToParent))
        return ownerGroup_->Host();
    return parent_;
}

void KWin0::JoinParent() {
    if (!parent_)
        return;
    const quill::WindowKind kind = Kind();
    // Main and ModalMain windows go into the parent's dependents_, once each; any other kind is
    // appended to the child list unless already there (IndexOf gives 0 when absent).
    if (kind == quill::WindowKind::Main || kind == quill::WindowKind::ModalMain) {
        if (std::find(parent_->dependents_.begin(), parent_->dependents_.end(), this) ==
            parent_->dependents_.end())
            parent_->dependents_.push_back(this);
        return;
    }
    KChildRecord& record = parent_->EnsureChildRecord();
    if (record.children.IndexOf(this) == 0)
        record.children.AddTail(this);
}

void KWin0::LeaveParent() {
    if (!parent_)
        return;
    // Removes the window from the child list and from dependents_, whichever holds it.
    if (KChildRecord* record = parent_->childRecord_.get())
        if (const int index = record->children.IndexOf(this))
            record->children.RemoveAt(index, KRelease::Keep);
    std::erase(parent_->dependents_, this);
}

void KWin0::RemoveFromParentList() {
    // Nothing happens when the parent keeps no child list; otherwise the window moves to
    // dependents_, so the parent's destructor still clears its parent_.
    if (!parent_ || !parent_->childRecord_)
        return;
    if (const int index = parent_->childRecord_->children.IndexOf(this))
        parent_->childRecord_->children.RemoveAt(index, KRelease::Keep);
    if (std::find(parent_->dependents_.begin(), parent_->dependents_.end(), this) ==
        parent_->dependents_.end())
        parent_->dependents_.push_back(this);
}

// ---------------------------------------------------------------- message hooks

void KWin0::AddMessageHook(KMessageHook* hook) {
    if (!hook)
        return;
    // Unlinking first makes a second add move the hook to the front instead of linking it twice.
    RemoveMessageHook(hook);
    hook->next_ = hooks_;
    hooks_ = hook;
}

void KWin0::RemoveMessageHook(KMessageHook* hook) {
    // Walks the links by address, so the head and inner hooks unlink alike; a hook not in the
    // chain leaves it unchanged.
    for (KMessageHook** link = &hooks_; *link; link = &(*link)->next_) {
        if (*link == hook) {
            *link = hook->next_;
            hook->next_ = nullptr;
            return;
        }
    }
}

intptr_t KWin0::Receive(const KMessage& message) {
    // Newest hook first; the first that reports handled ends the message there, and neither later
    // hooks nor HandleMessage see it.
    for (KMessageHook* hook = hooks_; hook;) {
        // A hook may detach itself while it handles the message.
        KMessageHook* next = hook->next_;
        intptr_t result = 0;
        if (hook->HandleMessage(*this, message, result))
            return result;
        hook = next;
    }
    return HandleMessage(message);
}
