/*
 * Keeps the state of every window (classes, tree, geometry, visibility, activation, focus,
 * capture, timers, drop flags and mouse watches) and turns changes to it into messages sent to
 * window procedures and calls on the backend. Any sendMessage may run handler code that destroys
 * windows or moves activation and focus, so the methods look the record up again with record()
 * after each send and stop when it is gone. Top-level windows exist both here and at the backend;
 * child windows exist only in the tree and paint into their top-level's back surface. Activation,
 * focus and capture are held in active_, focus_ and capture_, and only activate, changeFocus,
 * setCapture and releaseCapture change them, each sending the matching notifications.
 */
#include "platform/WindowSystem.h"

#include "platform/DeviceScale.h"
#include "platform/KeyboardLayout.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace quill {

namespace {

// The one live window system (the process has one user-interface thread).
std::atomic<WindowSystem*> liveSystem{nullptr};

// True for the commands that may make a top-level the active window; the No-Activate and Minimise
// variants and Hide fall through to false.
bool activates(ShowCommand command) {
    switch (command) {
    case ShowCommand::ShowNormal:
    case ShowCommand::ShowMinimised:
    case ShowCommand::Maximise:
    case ShowCommand::Show:
    case ShowCommand::Restore:
        return true;
    default:
        return false;
    }
}

// The show state a command asks for; nullopt (for Show, Hide and the like) leaves the current
// state unchanged.
std::optional<ShowState> stateOf(ShowCommand command) {
    switch (command) {
    case ShowCommand::ShowMinimised:
    case ShowCommand::Minimise:
    case ShowCommand::ShowMinimisedNoActivate:
        return ShowState::Minimised;
    case ShowCommand::Maximise:
        return ShowState::Maximised;
    case ShowCommand::ShowNormal:
    case ShowCommand::ShowNoActivate:
    case ShowCommand::Restore:
        return ShowState::Normal;
    default:
        return std::nullopt;
    }
}

// The wParam of a Size message for a show state; any state other than Minimised or Maximised
// counts as Restored.
uint32_t sizeKindOf(ShowState state) {
    switch (state) {
    case ShowState::Minimised:
        return size_kind::Minimised;
    case ShowState::Maximised:
        return size_kind::Maximised;
    default:
        return size_kind::Restored;
    }
}

} // namespace

// ---------------------------------------------------------------- MouseWatch

MouseWatch::MouseWatch(MouseWatch&& other) noexcept
    : system_(std::exchange(other.system_, nullptr)), id_(std::exchange(other.id_, 0)) {}

// The watch this object held is stopped first, so that assigning over an active watch does not
// leave its watcher registered.
MouseWatch& MouseWatch::operator=(MouseWatch&& other) noexcept {
    if (this != &other) {
        stop();
        system_ = std::exchange(other.system_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

MouseWatch::~MouseWatch() {
    stop();
}

// stopWatch is only called while the system that issued the watch is still the live one, so a
// watch that outlives its window system just clears itself. Clearing id_ makes a second stop, or
// the destructor after stop, do nothing.
void MouseWatch::stop() {
    if (system_ && id_ && WindowSystem::current() == system_)
        system_->stopWatch(id_);
    system_ = nullptr;
    id_ = 0;
}

// ---------------------------------------------------------------- lifetime

WindowSystem::WindowSystem(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)),
      deviceScale_(std::clamp(backend_->deviceScale(), kSmallestDeviceScale, kLargestDeviceScale)),
      keyboardLanguage_(currentKeyboardLanguage()) {
    // Makes this instance the one current() returns; the device scale above is clamped once here
    // and kept for the system's whole life.
    liveSystem.store(this);
}

// destroyWindow takes the window off tree_.topLevels() (with the top-levels it owns), so the list
// shrinks on each pass and the loop ends when it is empty.
WindowSystem::~WindowSystem() {
    // Windows still open are destroyed the normal way so that their owners
    // hear of it; then the backend goes.
    while (!tree_.topLevels().empty())
        destroyWindow(tree_.topLevels().front());
    liveSystem.store(nullptr);
}

WindowSystem* WindowSystem::current() {
    return liveSystem.load();
}

// ---------------------------------------------------------------- classes

bool WindowSystem::registerClass(const WindowClass& windowClass) {
    // Duplicate names are refused instead of replacing the class, so WindowClass pointers already
    // held by windows keep pointing at the class they were made with.
    if (windowClass.name.empty() || !windowClass.procedure || classes_.contains(windowClass.name))
        return false;
    // The class is copied into its own allocation, and findClass hands out that pointer.
    classes_[windowClass.name] = std::make_unique<WindowClass>(windowClass);
    return true;
}

const WindowClass* WindowSystem::findClass(std::string_view name) const {
    const auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- windows

WindowHandle WindowSystem::createWindow(const WindowCreation& creation) {
    const WindowClass* windowClass = findClass(creation.className);
    if (!windowClass)
        return {};
    // Only child kinds need an existing parent; for a top-level the parent is optional and only
    // used to find the owner.
    const bool child = isChildKind(creation.kind);
    if (child && !record(creation.parent))
        return {};

    auto created = std::make_unique<WindowRecord>();
    created->handle = WindowHandle{nextHandle_++};
    created->windowClass = windowClass;
    created->kind = creation.kind;
    created->id = creation.id;
    created->title = std::string(creation.title);
    created->fixedSize = creation.fixedSize;
    // An inverted rectangle collapses to an empty one: left 10, right 5 becomes left 10, right 10,
    // width 0.
    Rect rect = creation.rect;
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    // Top-levels are capped at twice the screen size before their back surface is allocated.
    if (!child)
        rect = Rect::fromOriginSize(rect.origin(), limitTopLevelSize(rect.size()));
    created->rect = rect;
    created->normalRect = rect;
    if (child) {
        created->parent = creation.parent;
        created->visible = creation.visible;
    } else {
        // The owner is the top-level of the given parent, so passing a child of another window
        // still makes that child's top-level the owner.
        created->owner = tree_.topLevelOf(creation.parent);
        // The back surface is in screen pixels: a 400 by 300 window at device scale 2 gets an 800
        // by 600 surface.
        created->back = Surface(rect.width() * deviceScale_, rect.height() * deviceScale_);
    }
    const WindowHandle handle = created->handle;
    WindowRecord& added = tree_.add(std::move(created));

    if (added.isTopLevel()) {
        const NativeWindowDescription description{added.rect, added.title, added.kind, added.owner,
                                                  !added.fixedSize};
        // The record is in the tree before the backend window exists; when the backend refuses,
        // the record is removed again and no message has been sent yet.
        if (!backend_->createWindow(handle, description)) {
            tree_.remove(handle);
            return {};
        }
        const MinMaxInfo limits = queryMinMax(handle);
        backend_->setSizeLimits(handle, limits.minTrackSize, limits.maxTrackSize);
    }
    // Create carries the caller's createParam as lParam; an answer of -1 destroys the window,
    // which then gets Destroy as well.
    if (sendMessage(handle, msg::Create, 0, reinterpret_cast<intptr_t>(creation.createParam)) ==
        -1) {
        destroyWindow(handle);
        return {};
    }
    // Any of the messages from here on may destroy the window, hence the look-up before each next
    // step.
    WindowRecord* window = record(handle);
    if (!window)
        return {};
    sendMessage(handle, msg::Move, 0, packPoint(window->rect.origin()));
    if ((window = record(handle)))
        sendMessage(handle, msg::Size, size_kind::Restored, packSize(window->rect.size()));
    if ((window = record(handle))) {
        if (window->isTopLevel()) {
            // Showing goes through showWindow so the ShowWindow message, backend visibility and
            // activation happen the same way as a later show.
            if (creation.visible)
                showWindow(handle, ShowCommand::Show);
        } else if (window->visible) {
            // A visible child has no backend window to show; it is just marked for a full repaint
            // with erase.
            addInvalid(*window, window->clientRect(), true);
        }
    }
    // Returns none if the window did not survive its own Create, Move or Size handling or the
    // show.
    return record(handle) ? handle : WindowHandle{};
}

bool WindowSystem::destroyWindow(WindowHandle handle) {
    WindowRecord* window = record(handle);
    // The destroying flag makes a nested call for the same window (from a Destroy handler, say)
    // return false instead of starting over.
    if (!window || window->destroying)
        return false;
    window->destroying = true;

    // Owned top-levels go first, as the system does.
    for (WindowHandle other : std::vector<WindowHandle>(tree_.topLevels()))
        if (const WindowRecord* owned = record(other); owned && owned->owner == handle)
            destroyWindow(other);

    // Hiding first lets activation pass to another window and the area under a child be repainted
    // while the tree is still intact.
    if ((window = record(handle)) && window->visible)
        hideWindow(*window);
    forgetInputStateIn(handle);
    if (active_ == handle)
        activateSomeOtherThan(handle);

    // Every window of the subtree is flagged before any Destroy is sent, so handlers already see
    // their siblings and children as being destroyed and input state is not handed back to them.
    const std::vector<WindowHandle> order = tree_.postOrder(handle);
    for (WindowHandle doomed : order) {
        if (WindowRecord* r = record(doomed))
            r->destroying = true;
    }
    // All Destroy messages go out before any record is removed, so a handler may still query any
    // window of the subtree; a record a handler destroyed is skipped.
    for (WindowHandle doomed : order)
        if (record(doomed))
            sendMessage(doomed, msg::Destroy);
    // Timers and queued messages for each window go with it, so none arrives later for a handle
    // that no longer exists.
    for (WindowHandle doomed : order) {
        WindowRecord* r = record(doomed);
        if (!r)
            continue;
        timers_.killAll(doomed);
        queue_.discardFor(doomed);
        if (r->isTopLevel())
            backend_->destroyWindow(doomed);
        tree_.remove(doomed);
    }
    return true;
}

bool WindowSystem::isWindow(WindowHandle window) const {
    return record(window) != nullptr;
}

void WindowSystem::setSlot(WindowHandle window, void* object) {
    if (WindowRecord* r = record(window))
        r->slot = object;
}

void* WindowSystem::slot(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->slot : nullptr;
}

WindowKind WindowSystem::kind(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->kind : WindowKind::Child;
}

bool WindowSystem::setKind(WindowHandle window, WindowKind kind) {
    WindowRecord* r = record(window);
    // A kind may only change within its family (child or top-level), because the parent, owner and
    // back surface differ between them.
    if (!r || isChildKind(r->kind) != isChildKind(kind))
        return false;
    r->kind = kind;
    // The whole window repaints with erase since the kind can change how it is drawn.
    invalidateRect(window, std::nullopt, true);
    return true;
}

int WindowSystem::id(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->id : 0;
}

WindowHandle WindowSystem::parent(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->parent : WindowHandle{};
}

WindowHandle WindowSystem::owner(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->owner : WindowHandle{};
}

WindowHandle WindowSystem::topLevel(WindowHandle window) const {
    return tree_.topLevelOf(window);
}

std::vector<WindowHandle> WindowSystem::children(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->children : std::vector<WindowHandle>{};
}

std::vector<WindowHandle> WindowSystem::topLevelWindows() const {
    return tree_.topLevels();
}

bool WindowSystem::setTitle(WindowHandle window, std::string_view utf8) {
    WindowRecord* r = record(window);
    if (!r)
        return false;
    r->title = std::string(utf8);
    // Child titles are only stored; only a top-level's title reaches the backend.
    if (r->isTopLevel())
        backend_->setTitle(window, r->title);
    return true;
}

std::string WindowSystem::title(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->title : std::string{};
}

bool WindowSystem::setProperty(WindowHandle window, std::string_view name, intptr_t value) {
    WindowRecord* r = record(window);
    // An empty name is refused; setting an existing name overwrites its value.
    if (!r || name.empty())
        return false;
    r->properties[std::string(name)] = value;
    return true;
}

intptr_t WindowSystem::property(WindowHandle window, std::string_view name) const {
    const WindowRecord* r = record(window);
    if (!r)
        return 0;
    const auto it = r->properties.find(name);
    return it == r->properties.end() ? 0 : it->second;
}

// Returns the removed value, or 0 when there was none, so a stored 0 and a missing property look
// the same.
intptr_t WindowSystem::removeProperty(WindowHandle window, std::string_view name) {
    WindowRecord* r = record(window);
    if (!r)
        return 0;
    const auto it = r->properties.find(name);
    if (it == r->properties.end())
        return 0;
    const intptr_t value = it->second;
    r->properties.erase(it);
    return value;
}

// ---------------------------------------------------------------- showing

bool WindowSystem::showWindow(WindowHandle handle, ShowCommand command) {
    WindowRecord* window = record(handle);
    if (!window)
        return false;
    const bool wasVisible = window->visible;
    // Hiding an already hidden window sends nothing; ShowWindow with 0 goes out before the window
    // is hidden.
    if (command == ShowCommand::Hide) {
        if (wasVisible) {
            sendMessage(handle, msg::ShowWindow, 0, 0);
            if ((window = record(handle)))
                hideWindow(*window);
        }
        return wasVisible;
    }
    if (!wasVisible) {
        // ShowWindow with 1 is sent while the window is still invisible; its handler may destroy
        // it, in which case false is returned.
        sendMessage(handle, msg::ShowWindow, 1, 0);
        if (!(window = record(handle)))
            return wasVisible;
        window->visible = true;
        if (window->isTopLevel()) {
            // Pop-ups are shown without activation so they never take activation from their owner.
            const bool activate = activates(command) && window->kind != WindowKind::Popup;
            backend_->setVisible(handle, true, activate);
            // A top-level repaints its whole tree; a child only marks what it covers on the
            // top-level surface.
            invalidateTree(handle);
        } else {
            invalidateUnder(*window);
        }
    }
    // The show state is applied even when the window was already visible, so Maximise on a visible
    // window still maximises it.
    if (window->isTopLevel()) {
        if (const auto state = stateOf(command))
            setShowState(*window, *state);
        // A minimised window is not activated, as activateSomeOtherThan also skips minimised
        // windows.
        if ((window = record(handle)) && activates(command) && window->kind != WindowKind::Popup &&
            window->showState != ShowState::Minimised)
            activate(handle, activate_kind::Active, false);
    }
    return wasVisible;
}

void WindowSystem::hideWindow(WindowRecord& window) {
    const WindowHandle handle = window.handle;
    // For a child, visible is cleared before invalidateUnder so the covered area repaints with
    // what lies behind it.
    window.visible = false;
    if (window.isTopLevel())
        backend_->setVisible(handle, false, false);
    else
        invalidateUnder(window);
    forgetInputStateIn(handle);
    if (window.isTopLevel() && active_ == handle)
        activateSomeOtherThan(handle);
}

// Capture and focus cannot stay with a window that goes out of sight.
void WindowSystem::forgetInputStateIn(WindowHandle root) {
    // isSelfOrDescendant covers the whole subtree, so hiding a parent also takes capture and focus
    // from its children.
    if (capture_ && tree_.isSelfOrDescendant(capture_, root))
        releaseCapture();
    if (focus_ && tree_.isSelfOrDescendant(focus_, root)) {
        const WindowHandle old = focus_;
        // focus_ is cleared before KillFocus is sent (with wParam 0, no new focus), so the handler
        // already sees no focus; windows being destroyed get no KillFocus.
        focus_ = {};
        if (record(old) && !record(old)->destroying)
            sendMessage(old, msg::KillFocus, 0);
    }
}

void WindowSystem::activateSomeOtherThan(WindowHandle leaving) {
    const WindowRecord* r = record(leaving);
    // Inactive is only sent when the leaving window really was active, and never to one being
    // destroyed.
    if (active_ == leaving) {
        active_ = {};
        if (r && !r->destroying)
            sendMessage(leaving, msg::Activate, activate_kind::Inactive, 0);
    }
    // The owner first, then the frontmost other window that may be active.
    WindowHandle next = r ? r->owner : WindowHandle{};
    // A window may take activation only if it still exists, is not the one leaving or being
    // destroyed, is visible and enabled, is not a pop-up and is not minimised.
    const auto eligible = [this, leaving](WindowHandle h) {
        const WindowRecord* c = record(h);
        return c && h != leaving && !c->destroying && c->visible && c->enabled &&
               c->kind != WindowKind::Popup && c->showState != ShowState::Minimised;
    };
    if (!eligible(next)) {
        next = {};
        const auto& tops = tree_.topLevels();
        // Walks the top-levels from the back of the list, the frontmost first; when nothing
        // qualifies, no window becomes active.
        for (auto it = tops.rbegin(); it != tops.rend(); ++it)
            if (eligible(*it)) {
                next = *it;
                break;
            }
    }
    if (next)
        activate(next, activate_kind::Active, false);
}

void WindowSystem::setShowState(WindowRecord& window, ShowState state) {
    const WindowHandle handle = window.handle;
    if (window.showState == state)
        return;
    // Leaving the minimised state asks QueryOpen first; an answer of 0 keeps the window minimised.
    if (window.showState == ShowState::Minimised && state != ShowState::Minimised &&
        sendMessage(handle, msg::QueryOpen) == 0)
        return;
    WindowRecord* w = record(handle);
    if (!w)
        return;
    // showState is set before applyRect, so the maximised rectangle applied below is not saved as
    // normalRect.
    w->showState = state;
    backend_->setShowState(handle, state);
    switch (state) {
    case ShowState::Minimised:
        // Minimising sends Size with kind Minimised and a zero size and returns without
        // repainting, as nothing of the window is seen.
        sendMessage(handle, msg::Size, size_kind::Minimised, 0);
        if (active_ == handle)
            activateSomeOtherThan(handle);
        return;
    case ShowState::Maximised: {
        const MinMaxInfo limits = queryMinMax(handle);
        // The maximised rectangle is the position and size left in the MinMaxInfo after the
        // window's GetMinMaxInfo handling.
        if ((w = record(handle)))
            applyRect(*w, Rect::fromOriginSize(limits.maxPosition, limits.maxSize), false);
        break;
    }
    case ShowState::Normal:
        // Restoring puts the remembered normal rectangle back.
        if (w->rect != w->normalRect)
            applyRect(*w, w->normalRect, false);
        break;
    }
    if ((w = record(handle))) {
        // A second Size is sent with the final size kind even if applyRect already sent one with
        // the same size.
        sendMessage(handle, msg::Size, sizeKindOf(state), packSize(w->rect.size()));
        if (record(handle))
            invalidateTree(handle);
    }
}

bool WindowSystem::isVisible(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r && r->visible;
}

bool WindowSystem::isShown(WindowHandle window) const {
    return tree_.isShown(window);
}

bool WindowSystem::enableWindow(WindowHandle handle, bool enable) {
    WindowRecord* window = record(handle);
    if (!window)
        return false;
    // Returns the old disabled state, and sends nothing when nothing changes.
    const bool wasDisabled = !window->enabled;
    if (window->enabled == enable)
        return wasDisabled;
    window->enabled = enable;
    if (!enable) {
        // Disabling takes the capture from the window and its children and moves activation away
        // from a disabled top-level.
        if (capture_ && tree_.isSelfOrDescendant(capture_, handle))
            releaseCapture();
        if (window->isTopLevel() && active_ == handle)
            activateSomeOtherThan(handle);
    }
    sendMessage(handle, msg::Enable, enable ? 1 : 0);
    return wasDisabled;
}

bool WindowSystem::isEnabled(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r && r->enabled;
}

bool WindowSystem::isMinimised(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r && r->showState == ShowState::Minimised;
}

bool WindowSystem::isMaximised(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r && r->showState == ShowState::Maximised;
}

// ---------------------------------------------------------------- geometry

// A top-level window may be larger than the screen, but not without bound:
// its back surface is allocated at its size.
Size WindowSystem::limitTopLevelSize(Size size) const {
    // With a 1920 by 1080 screen a top-level can be at most 3840 by 2160; a zero screen size
    // counts as 1, giving a cap of 2.
    const Size screen = screenRect().size();
    return {std::min(size.width, std::max(screen.width, 1) * 2),
            std::min(size.height, std::max(screen.height, 1) * 2)};
}

MinMaxInfo WindowSystem::queryMinMax(WindowHandle window) {
    const Rect work = workArea();
    // The smallest size is that of a captioned window; borderless pop-ups
    // (menus, hints) may be as small as they like.
    const WindowRecord* r = record(window);
    // A missing window counts as not captioned, so its smallest size is 1 by 1.
    const bool captioned = r && r->kind != WindowKind::Popup;
    const Size smallest = captioned ? Size{metric::fixedValue(metric::MinimumWidth),
                                           metric::fixedValue(metric::MinimumHeight)}
                                    : Size{1, 1};
    // The defaults come from the work area, the smallest size and the screen size; the window may
    // change them through the pointer in GetMinMaxInfo's lParam.
    MinMaxInfo info{work.size(), work.origin(), smallest, screenRect().size()};
    sendMessage(window, msg::GetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info));
    return info;
}

bool WindowSystem::moveWindow(WindowHandle handle, const Rect& requested) {
    WindowRecord* window = record(handle);
    if (!window)
        return false;
    Rect rect = requested;
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    if (window->isTopLevel()) {
        const MinMaxInfo limits = queryMinMax(handle);
        if (!(window = record(handle)))
            return false;
        // Top-level sizes are held to the track limits: with limits 100 to 800, a width of 20
        // becomes 100 and 1000 becomes 800. The lower limit is capped at 32767 and the upper one
        // held to at least 1.
        const int width = std::clamp(rect.width(), std::min(limits.minTrackSize.width, 32767),
                                     std::max(limits.maxTrackSize.width, 1));
        const int height = std::clamp(rect.height(), std::min(limits.minTrackSize.height, 32767),
                                      std::max(limits.maxTrackSize.height, 1));
        // The track-limited size is still capped at twice the screen.
        rect = Rect::fromOriginSize(rect.origin(), limitTopLevelSize({width, height}));
    }
    applyRect(*window, rect, false);
    return true;
}

// Takes a new rectangle: repaints what it uncovers and what it shows, tells
// the backend (unless the backend told us), sends Move and Size.
void WindowSystem::applyRect(WindowRecord& window, const Rect& rect, bool fromBackend) {
    const WindowHandle handle = window.handle;
    const Rect old = window.rect;
    // An unchanged rectangle sends no messages and repaints nothing.
    if (old == rect)
        return;
    const bool moved = old.origin() != rect.origin();
    const bool sized = old.size() != rect.size();
    // A visible child marks its old area before the rectangle changes and its new area afterwards,
    // so both what it uncovers and where it now is get repainted.
    if (!window.isTopLevel() && window.visible)
        invalidateUnder(window);
    window.rect = rect;
    if (window.isTopLevel()) {
        // Only a normal window updates normalRect, so the rectangle to restore to survives
        // maximising.
        if (window.showState == ShowState::Normal)
            window.normalRect = rect;
        if (sized)
            window.back.resize(screenSize(rect.size()));
        // When the backend itself reported the new bounds, they are not sent back to it.
        if (!fromBackend)
            backend_->setBounds(handle, rect);
    }
    if (window.visible) {
        if (window.isTopLevel() && sized)
            invalidateTree(handle);
        else if (!window.isTopLevel())
            invalidateUnder(window);
    }
    if (moved)
        sendMessage(handle, msg::Move, 0, packPoint(rect.origin()));
    // Size uses the show state as it is after the Move handler ran, and is skipped if that handler
    // destroyed the window.
    WindowRecord* after = record(handle);
    if (sized && after)
        sendMessage(handle, msg::Size, sizeKindOf(after->showState), packSize(rect.size()));
}

Rect WindowSystem::windowRect(WindowHandle window) const {
    const WindowRecord* r = record(window);
    // The size comes from the record and the screen origin from the tree, so a child's result is
    // on screen even though its rect is relative to its parent.
    return r ? Rect::fromOriginSize(tree_.screenOrigin(window), r->rect.size()) : Rect{};
}

Rect WindowSystem::clientRect(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->clientRect() : Rect{};
}

Rect WindowSystem::rectInParent(WindowHandle window) const {
    const WindowRecord* r = record(window);
    return r ? r->rect : Rect{};
}

Point WindowSystem::clientToScreen(WindowHandle window, Point client) const {
    return client + tree_.screenOrigin(window);
}

Point WindowSystem::screenToClient(WindowHandle window, Point screen) const {
    return screen - tree_.screenOrigin(window);
}

Point WindowSystem::originInTopLevel(WindowHandle window) const {
    return tree_.originInTopLevel(window);
}

std::optional<Placement> WindowSystem::placement(WindowHandle window) const {
    const WindowRecord* r = record(window);
    if (!r)
        return std::nullopt;
    // A top-level reports its remembered normal rectangle even while maximised; a child reports
    // its current rect.
    return Placement{r->isTopLevel() ? r->normalRect : r->rect, r->showState};
}

bool WindowSystem::setPlacement(WindowHandle handle, const Placement& placement) {
    WindowRecord* window = record(handle);
    if (!window)
        return false;
    // A child has no show state, so only its rectangle is applied.
    if (!window->isTopLevel())
        return moveWindow(handle, placement.normalRect);
    window->normalRect = placement.normalRect;
    // A maximised or minimised window only stores the new normal rectangle; setShowState moves it
    // there when the state becomes Normal.
    if (window->showState == ShowState::Normal)
        moveWindow(handle, placement.normalRect);
    if ((window = record(handle)))
        setShowState(*window, placement.state);
    return true;
}

bool WindowSystem::bringToFront(WindowHandle handle) {
    WindowRecord* window = record(handle);
    if (!window)
        return false;
    if (!window->isTopLevel()) {
        // A child is raised among its siblings and repainted; its top-level is raised afterwards
        // in either case.
        tree_.raiseChild(*window);
        if (window->visible)
            invalidateRect(handle, std::nullopt, true);
    }
    const WindowHandle top = tree_.topLevelOf(handle);
    tree_.raiseTopLevel(top);
    // Only a visible, non-pop-up top-level is raised with activation; otherwise the backend raises
    // it without activating.
    if (const WindowRecord* t = record(top); t && t->kind != WindowKind::Popup && t->visible) {
        backend_->raise(top, true);
        activate(top, activate_kind::Active, false);
    } else if (t) {
        backend_->raise(top, false);
    }
    return true;
}

WindowHandle WindowSystem::windowFromPoint(Point screen) const {
    const auto& tops = tree_.topLevels();
    // Frontmost first; the first shown top-level containing the point gets the hit test, with the
    // point made relative to the top-level's origin.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const WindowRecord* top = record(*it);
        if (top && tree_.isShown(*it) && top->rect.contains(screen))
            return tree_.hitTest(*it, screen - top->rect.origin());
    }
    return {};
}

// ---------------------------------------------------------------- focus and activation

WindowHandle WindowSystem::setCapture(WindowHandle window) {
    const WindowHandle previous = capture_;
    // Capturing again with the holder, or with a window that does not exist, changes nothing and
    // returns the current holder.
    if (!record(window) || window == capture_)
        return previous;
    capture_ = window;
    backend_->setMouseCapture(true);
    // The window losing the capture gets CaptureChanged with the new holder's handle;
    // releaseCapture sends it with 0.
    if (previous)
        sendMessage(previous, msg::CaptureChanged, 0, window.asParam());
    return previous;
}

bool WindowSystem::releaseCapture() {
    const WindowHandle previous = capture_;
    if (!previous)
        return true;
    capture_ = {};
    backend_->setMouseCapture(false);
    if (record(previous))
        sendMessage(previous, msg::CaptureChanged, 0, 0);
    return true;
}

WindowHandle WindowSystem::setFocus(WindowHandle window) {
    // A null handle clears the focus without touching activation.
    if (!window)
        return changeFocus({});
    const WindowRecord* r = record(window);
    const WindowHandle top = tree_.topLevelOf(window);
    const WindowRecord* t = record(top);
    // Pop-ups never take the keyboard from their owner.
    if (!r || !t || t->kind == WindowKind::Popup || !tree_.isEnabledChain(window) ||
        !tree_.isShown(window))
        return {};
    // Focus inside an inactive top-level first activates it; activation may destroy the window,
    // and then nothing is focused.
    if (active_ != top) {
        activate(top, activate_kind::Active, false);
        if (!record(window))
            return {};
    }
    return changeFocus(window);
}

WindowHandle WindowSystem::changeFocus(WindowHandle window) {
    const WindowHandle previous = focus_;
    if (window == previous)
        return previous;
    focus_ = window;
    // KillFocus carries the new focus; its handler may move the focus again, which the check below
    // detects, and then SetFocus is skipped.
    if (previous && record(previous))
        sendMessage(previous, msg::KillFocus, window.asParam());
    if (window && focus_ == window && record(window)) {
        // The top-level remembers this focus so activate can give it back next time.
        if (WindowRecord* top = record(tree_.topLevelOf(window)))
            top->lastFocus = window;
        sendMessage(window, msg::SetFocus, previous.asParam());
    }
    return previous;
}

bool WindowSystem::setActiveWindow(WindowHandle window) {
    const WindowRecord* r = record(window);
    // Only an enabled, non-pop-up top-level may be made active.
    if (!r || !r->isTopLevel() || r->kind == WindowKind::Popup || !r->enabled)
        return false;
    activate(window, activate_kind::Active, false);
    return true;
}

// Makes a top-level the active window: Activate to the old and the new one,
// the palette query, and the focus inside it (the window's own handling may
// place it; otherwise the child that had it last, or the window itself).
void WindowSystem::activate(WindowHandle window, uint32_t how, bool fromBackend) {
    if (active_ == window || !record(window))
        return;
    const WindowHandle previous = active_;
    // active_ is set before any message, so a nested activate for the same window returns at once;
    // after each message the code checks whether a handler moved activation or destroyed the
    // window and stops if so.
    active_ = window;
    tree_.raiseTopLevel(window);
    if (!fromBackend)
        backend_->raise(window, true);
    if (previous && record(previous))
        sendMessage(previous, msg::Activate, activate_kind::Inactive, window.asParam());
    if (active_ != window || !record(window))
        return;
    sendMessage(window, msg::Activate, how, previous.asParam());
    if (active_ != window || !record(window))
        return;
    sendMessage(window, msg::QueryNewPalette);
    WindowRecord* r = record(window);
    // If the Activate handling already put the focus inside this window, it is left where it is.
    if (active_ != window || !r || (focus_ && tree_.isSelfOrDescendant(focus_, window)))
        return;
    const WindowHandle remembered = r->lastFocus;
    // The remembered focus is used only while it is still inside this window, shown and enabled
    // along its parent chain; otherwise the top-level itself takes the focus.
    if (remembered && tree_.isSelfOrDescendant(remembered, window) && tree_.isShown(remembered) &&
        tree_.isEnabledChain(remembered))
        changeFocus(remembered);
    else
        changeFocus(window);
}

void WindowSystem::deactivate() {
    const WindowHandle previous = active_;
    if (!previous)
        return;
    // The focus goes first, so KillFocus arrives before Inactive; Inactive carries 0 as no window
    // takes over.
    if (focus_)
        changeFocus({});
    active_ = {};
    if (record(previous))
        sendMessage(previous, msg::Activate, activate_kind::Inactive, 0);
}

// ---------------------------------------------------------------- timers, drops, watch

bool WindowSystem::setTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
    if (!record(window))
        return false;
    // As the system does: no period below 10 ms.
    timers_.set(window, id, std::max<uint32_t>(periodMs, 10), now());
    return true;
}

bool WindowSystem::killTimer(WindowHandle window, uintptr_t id) {
    return timers_.kill(window, id);
}

bool WindowSystem::registerDropTarget(WindowHandle window) {
    WindowRecord* r = record(window);
    // Registering twice, or revoking an unregistered window, returns false.
    if (!r || r->dropTarget)
        return false;
    r->dropTarget = true;
    return true;
}

bool WindowSystem::revokeDropTarget(WindowHandle window) {
    WindowRecord* r = record(window);
    if (!r || !r->dropTarget)
        return false;
    r->dropTarget = false;
    return true;
}

MouseWatch WindowSystem::watchMouse(std::function<bool(const MouseWatchEvent&)> watcher) {
    // An empty function gives an inactive watch; ids start at 1 so 0 can mean no watch.
    if (!watcher)
        return {};
    const int watchId = nextWatchId_++;
    watchers_[watchId] = std::move(watcher);
    return MouseWatch(this, watchId);
}

void WindowSystem::stopWatch(int watchId) {
    watchers_.erase(watchId);
}

// ---------------------------------------------------------------- screen and clock

Size WindowSystem::screenSize(Size frameworkSize) const {
    // At device scale 2, 100 by 50 framework pixels become 200 by 100 screen pixels.
    return {frameworkSize.width * deviceScale_, frameworkSize.height * deviceScale_};
}

Rect WindowSystem::screenRect() const {
    return backend_->screenBounds();
}

Rect WindowSystem::workArea() const {
    return backend_->workArea();
}

int WindowSystem::systemMetric(int metricId) const {
    // Screen and work-area sizes are asked of the backend on each call; every other metric comes
    // from the fixed table.
    switch (metricId) {
    case metric::ScreenWidth:
        return screenRect().width();
    case metric::ScreenHeight:
        return screenRect().height();
    case metric::FullScreenWidth:
    case metric::MaximisedWidth:
        return workArea().width();
    case metric::FullScreenHeight:
    case metric::MaximisedHeight:
        return workArea().height();
    default:
        return metric::fixedValue(metricId);
    }
}

uint64_t WindowSystem::now() const {
    return backend_->nowMs();
}

void WindowSystem::setCursor(CursorShape shape) {
    // The backend is only told when the shape changes.
    if (shape == cursor_)
        return;
    cursor_ = shape;
    backend_->setCursor(shape);
}

} // namespace quill
