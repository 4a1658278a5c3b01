#pragma once

#include "base/KStr.h"
#include "framework/KMessage.h"
#include "framework/KRect.h"
#include "framework/WinOptions.h"
#include "platform/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class KMessageHook;
class KOwnerGroup;
struct KChildRecord;

namespace quill {
class WindowSystem;
}

// What GetStyles asks of the window system for a window's kind.
struct KWinStyles {
    // Shown as soon as it exists (a child created visible).
    bool visible = false;
    // The user may size it (top-levels and framed children without a
    // fixed size).
    bool sizable = true;
};

// The first level of every window object: it binds the object to one window
// of the window system, keeps its place among its parent's children, lays
// its own children out by anchors and docking, runs modal loops and closes.
//
// A window object is made without a window; Create makes the window (and
// runs the creation hooks), after which it lives until the window is
// destroyed (Destroy, or its parent's destruction) or the object is
// deleted. Every operation on an object without a window does nothing and
// returns 0 or false.
//
// Messages: the window system calls the framework's window procedure, which
// offers each message to the message hooks and then to HandleMessage. Each
// level's HandleMessage turns the messages of its concern into typed hook
// calls and passes the rest to the level below; this level passes what it
// does not handle to DefaultProcess. Derived classes override the hooks,
// never HandleMessage's switch.
class KWin0 {
public:
    KWin0();
    KWin0(const KWin0&) = delete;
    KWin0& operator=(const KWin0&) = delete;

    // ---- virtual operations, in slot order
    // The level id (win_level).
    [[nodiscard]] virtual int GetLevel() const;
    // Leaves its parent's and owner group's lists and destroys a window
    // that still exists (without calling hooks: the derived parts are gone).
    virtual ~KWin0();
    [[nodiscard]] virtual int GetModalResult() const;
    virtual int ReservedA();
    virtual void SetActivateOnClick(bool on);
    // The same on this window and every child.
    virtual void SetActivateOnClickAll(bool on);
    [[nodiscard]] virtual bool GetActivateOnClick() const;
    // The window system's handling of a message no level handled.
    virtual intptr_t DefaultProcess(const KMessage& message);
    // Handles one message; each level overrides it with its own switch.
    virtual intptr_t HandleMessage(const KMessage& message);
    // Registers the window class of that name unless it exists.
    virtual bool RegisterWindowClass(const char* name);
    // The window class's name; null means "KWindow".
    [[nodiscard]] virtual const char* WindowClassName() const;
    // Adjusts the class record before it is registered (no-op).
    virtual void AdjustClassRecord(quill::WindowClass& record);
    // Whether this window may be created under that parent (true).
    virtual bool CanCreateUnder(KWin0* parent);
    [[nodiscard]] virtual KWinStyles GetStyles() const;
    // Handles messages until EndModal, a close or the quit message ends the
    // run; returns the modal result.
    virtual int RunModal();
    // Handles messages until the flag becomes non-zero or the quit message
    // arrives.
    virtual void RunUntilFlag(const uint8_t& flag);
    // Before the window is made; calls BeforeCreateHook.
    virtual void BeforeCreate();
    // After the window is made, the library's stage (children of library
    // classes are made here). Setting cancel refuses the creation.
    virtual void AfterCreateLibrary(bool& cancel);
    // Before the window is made, for derived classes (no-op).
    virtual void BeforeCreateHook();
    // After the window is made, the application's stage. Setting cancel
    // refuses the creation.
    virtual void AfterCreateApp(bool& cancel);
    // The parent has finished creating (children of kind 1), or the window
    // was registered as a top-level window.
    virtual void OnParentCreated();
    virtual void OnShown();
    virtual void OnHidden();
    virtual void OnMoved();
    // sizeKind: size_report (normal, restored, minimised, maximised).
    virtual void OnSized(int sizeKind);
    virtual void OnEnabled();
    virtual void OnDisabled();
    // The smallest and largest sizes the window may take; adjust the record.
    virtual void OnTrackSizeQuery(quill::MinMaxInfo& info);
    // Restoring from an icon; setting cancel keeps it minimised.
    virtual void OnRestoreQuery(bool& cancel);
    // The window is about to close; setting cancel keeps it open.
    virtual void OnCloseQuery(bool& cancel);
    // The window is gone (the object stays).
    virtual void OnDestroyed();
    // Mouse messages of windows below the mouse level (client coordinates,
    // mouse_keys bits).
    virtual void OnRawLeftDown(quill::Point clientPos, uint32_t keys);
    virtual void OnRawRightDown(quill::Point clientPos, uint32_t keys);
    virtual void OnRawLeftUp(quill::Point clientPos, uint32_t keys);
    virtual void OnRawMouseMove(quill::Point clientPos, uint32_t keys);
    // A child reports that it took the focus or was activated.
    virtual void OnChildReport(KWin0& child, KChildReport report);
    [[nodiscard]] virtual bool HasFocus() const;
    // The window became active; a window that does not take the focus
    // itself lets its parent know instead.
    virtual void OnActivate();
    virtual int ReservedB();
    // A general event: an id, a sub-kind and up to eight values (drag and
    // drop sends 21801). Returns 0 when not handled.
    virtual int OnEvent(int eventId, int subKind, std::span<const intptr_t> values);

    // ---- creation and life
    // Makes the window under the parent (none for a top-level window) with
    // the id and rectangle (parent client coordinates for children, the
    // screen for top-levels; an empty rectangle keeps the requested one).
    // True when the window exists afterwards.
    bool Create(KWin0* parent, int id, const KRect& rect);
    bool Destroy();
    // Shows or hides with a show command; true when it was visible before.
    bool Show(quill::ShowCommand command);
    // Sends the close message (the close-by-command path); false without a
    // window.
    bool Close();
    // Ends the modal run with a result: asks OnCloseQuery, hides the window,
    // ends the runs of a main window's children, stores the result. False
    // when the close query cancelled.
    bool EndModal(int result);

    // ---- geometry (inclusive rectangles)
    // These also make the new rectangle the requested one. The window
    // system repaints what a move changes whatever the redraw flag says.
    bool MoveTo(int x, int y, bool redraw = true);
    bool SetSize(int width, int height, bool redraw = true);
    // For a child of kind 2 the rectangle is relative to the parent's
    // position on the screen.
    bool SetRect(const KRect& rect, bool redraw = true);
    // On the screen.
    [[nodiscard]] KRect GetWindowRect() const;
    // The client area, origin 0, 0.
    [[nodiscard]] KRect GetClientRect() const;
    [[nodiscard]] quill::Point ClientToScreen(quill::Point client) const;
    [[nodiscard]] quill::Point ScreenToClient(quill::Point screen) const;

    // ---- painting: Invalidate paints soon, Update and Repaint now
    bool Invalidate(bool erase = true);
    bool InvalidateRect(const KRect& rect, bool erase = true);
    bool Update();
    bool Repaint();

    // ---- state
    // Enables or disables the window and every child window.
    bool Enable(bool on, bool repaint = true);
    [[nodiscard]] bool IsVisible() const;
    [[nodiscard]] bool IsEnabled() const;
    [[nodiscard]] bool IsIconic() const;
    [[nodiscard]] bool IsZoomed() const;
    bool SetTitle(const KStr& title);
    [[nodiscard]] const KStr& Title() const { return title_; }

    // ---- messages
    intptr_t Send(quill::msg::Id message, uintptr_t wParam = 0, intptr_t lParam = 0);
    bool Post(quill::msg::Id message, uintptr_t wParam = 0, intptr_t lParam = 0);

    // ---- identity and options
    [[nodiscard]] quill::WindowHandle Handle() const { return handle_; }
    [[nodiscard]] bool HasWindow() const { return static_cast<bool>(handle_); }
    [[nodiscard]] KWin0* Parent() const { return parent_; }
    [[nodiscard]] int Id() const { return id_; }
    void SetId(int id) { id_ = id; }
    [[nodiscard]] quill::WindowKind Kind() const;
    // Before creation: sets the kind (kind 1 also makes Create take the
    // rectangle it is given). On a live window: changes between kinds of
    // one family (child or top-level) and repaints the frame.
    bool SetKind(quill::WindowKind kind, bool redraw = true);
    [[nodiscard]] uint16_t Options() const { return kindOptions_; }
    void SetOption(uint16_t option, bool on);
    [[nodiscard]] bool HasOption(uint16_t option) const { return (kindOptions_ & option) != 0; }
    [[nodiscard]] uint16_t State() const { return state_; }
    void SetState(uint16_t bits, bool on);
    [[nodiscard]] uint8_t Flags() const { return flags_; }
    void SetFlag(uint8_t flag, bool on);
    [[nodiscard]] int FocusIndex() const { return focusIndex_; }
    void SetFocusIndex(int index) { focusIndex_ = index; }
    [[nodiscard]] quill::ShowCommand ShowCommand() const { return showCommand_; }
    void SetShowCommand(quill::ShowCommand command) { showCommand_ = command; }
    [[nodiscard]] int Result() const { return result_; }
    void SetResult(int result) { result_ = result; }

    // ---- layout
    // The rectangle the window asks for, in its parent's client coordinates
    // (or the screen); anchored and docked windows are placed from it.
    [[nodiscard]] const KRect& RequestedRect() const { return requested_; }
    void SetRequestedRect(const KRect& rect);
    [[nodiscard]] uint8_t Anchors() const { return anchors_; }
    void SetAnchors(uint8_t anchors) { anchors_ = anchors; }
    [[nodiscard]] KDock Dock() const;
    void SetDock(KDock side);
    // Places the children: anchored ones by their anchors, docked ones
    // along their sides, fill ones on what is left.
    void LayoutChildren();
    // Places this window by its anchors against its parent's client area.
    void Reanchor();

    // ---- children
    // Null unless the window keeps a child list (made on demand).
    [[nodiscard]] KChildRecord* ChildRecord() const { return childRecord_.get(); }
    KChildRecord& EnsureChildRecord();
    [[nodiscard]] int ChildCount() const;
    // 1 <= index <= ChildCount(); null outside.
    [[nodiscard]] KWin0* ChildAt(int index) const;
    [[nodiscard]] KWin0* ChildById(int id) const;
    void SetTabOrder(const KStr& ids);
    // Takes the window out of its parent's child list (it keeps its
    // parent): a modal window once its run is over.
    void RemoveFromParentList();
    [[nodiscard]] KOwnerGroup* OwnerGroup() const { return ownerGroup_; }
    void SetOwnerGroup(KOwnerGroup* group);
    // The window that hears of this one's focus changes: the owner group's
    // host, or the parent.
    [[nodiscard]] KWin0* ReportTarget() const;

    // ---- message hooks (not owned; newest first)
    void AddMessageHook(KMessageHook* hook);
    void RemoveMessageHook(KMessageHook* hook);

    // ---- the framework's window procedure
    // Offers the message to the hooks, then to HandleMessage.
    intptr_t Receive(const KMessage& message);
    // The object bound to a window, or null.
    [[nodiscard]] static KWin0* FromHandle(quill::WindowHandle window);

    // ---- process-wide counters (diagnostics)
    [[nodiscard]] static int LiveObjects();
    [[nodiscard]] static int LiveHandles();

protected:
    // The window system, or null when none is running.
    [[nodiscard]] static quill::WindowSystem* System();
    // Places the window without changing what it asked for (layout).
    bool PlaceAt(const KRect& rect, bool redraw = true);
    // The window's region in the client area where children are laid out.
    [[nodiscard]] KRect LayoutArea() const { return GetClientRect(); }

private:
    friend class KOwnerGroup;

    // Where SetRect measures from: a pop-up's parent's corner, else 0, 0.
    [[nodiscard]] quill::Point PopupOrigin() const;
    // The window's rectangle in SetRect's coordinates.
    [[nodiscard]] KRect RectForSetRect() const;
    bool CreateWindowNow();
    bool RunCreationHooks();
    void FinishCreation();
    void FailCreation();
    void JoinParent();
    void LeaveParent();
    // Message handlers of this level.
    intptr_t HandleSizeMessage(const KMessage& message);
    intptr_t HandleCloseMessage(const KMessage& message);
    void HandleDestroyed();
    void ReanchorChildrenOnMove();
    void HideReenablingParent();
    void EndChildRuns();
    // Sets the flag that ends this window's modal run.
    void EndRun();
    void ReportSize(int sizeKind);

    quill::WindowHandle handle_;
    KWin0* parent_ = nullptr;
    KOwnerGroup* ownerGroup_ = nullptr;
    int32_t id_ = 0;
    KStr title_;
    int32_t result_ = 0;
    uint16_t kindOptions_ = 0;
    uint16_t state_ = win_state::Initial;
    KRect requested_;
    // The parent's client size when the requested rectangle was given:
    // anchored edges keep their distances as measured against it.
    quill::Size anchorReference_;
    uint8_t anchors_ = 0;
    int32_t focusIndex_ = 0;
    std::unique_ptr<KChildRecord> childRecord_;
    // Windows made under this one that are not in its child list (main
    // windows with a parent, windows taken out of the list): they forget
    // their parent when this object goes.
    std::vector<KWin0*> dependents_;
    KMessageHook* hooks_ = nullptr;
    quill::ShowCommand showCommand_ = quill::ShowCommand::ShowNormal;
    uint8_t flags_ = win_flag::Initial;

    static inline int liveObjects_ = 0;
    static inline int liveHandles_ = 0;
};
