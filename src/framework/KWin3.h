#pragma once

#include "framework/KKeyEvent.h"
#include "framework/KWin2.h"

#include <vector>

// The fourth level: the keyboard. Key messages become KKeyEvent records
// that travel from the focused window up to the windows that hear its focus
// reports, until one keeps them; this level also moves the focus through a
// window's tab order and by Alt with a key, and takes typed and composed
// text.
//
// How a key is handled (OnKeyEvent):
//   1. a key with a modifier is offered to KeyPreview first, which may use it;
//   2. a key down is Alt+key focus (key_flag::AltKeyFocus), TAB through the
//      tab order (key_flag::TabMovesFocus), or else OnKeyDown; a character
//      goes to OnText, a key up to OnKeyUp;
//   3. KeyFilter marks what must not travel on;
//   4. unless the window keeps its keys (key_flag::KeepsKeys) or a handler
//      cleared passOn, the event goes on to ReportTarget()'s OnKeyEvent.
// While a key-grabbing window is set (an open menu), every key message of
// every window goes to that window's DecodeKey instead.
class KWin3 : public KWin2 {
public:
    KWin3();
    ~KWin3() override;
    [[nodiscard]] int GetLevel() const override;
    intptr_t HandleMessage(const KMessage& message) override;
    [[nodiscard]] bool HasFocus() const override;

    // ---- virtual operations added by this level, in slot order
    // Handles a key event (see above).
    virtual void OnKeyEvent(KKeyEvent& event);
    // Builds the event of a key message and hands it to OnKeyEvent.
    virtual void DecodeKey(const KMessage& message);
    // Sees keys with a modifier first; true when it used the key.
    virtual bool KeyPreview(KKeyEvent& event);
    // TAB from a child without a tab order of its own: this window moves
    // its focus as if TAB had been pressed here.
    virtual void PassTabToParent(KKeyEvent& event);
    // Runs after a key's handler: unless key_flag::PassesAltKeys is set,
    // Alt alone and Alt+F4 are left to the system and travel no further.
    virtual void KeyFilter(KKeyEvent& event);
    // The input method's state (ime_state).
    virtual void OnImeState(int state);
    // Typed text: one character, or the input method's result.
    virtual void OnText(const KStr& text);
    virtual void OnKeyDown(KKeyEvent& event);
    virtual void OnKeyUp(KKeyEvent& event);
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    // kind: quill::activate_kind (active or activated by a click).
    virtual void OnActivated(int kind);
    virtual void OnDeactivated();
    // The focus moved from one child to another (ids; 0 for this window).
    virtual void OnFocusMoved(int oldId, int newId);
    virtual void OnInputLanguage();
    // Focus to the next (0) or previous (1) place of the tab order, or
    // again to the current one (-1). False without a tab order.
    virtual bool MoveFocus(int direction);
    // Focuses the child whose focus index is `index`; false without one.
    virtual bool FocusByIndex(int index);
    // A child took the focus: the tab order continues from its place.
    virtual void OnChildTookFocus(KWin0& child);

    // ---- the keyboard
    bool SetFocus();
    [[nodiscard]] uint16_t KeyFlags() const { return keyFlags_; }
    void SetKeyFlag(uint16_t flag, bool on);
    [[nodiscard]] uint8_t KeyState() const { return keyState_; }
    // The child that had the focus last (its id; 0 for none).
    [[nodiscard]] int FocusedChildId() const { return focusedChildId_; }
    [[nodiscard]] uint8_t KeyboardCharSet() const { return keyboardSet_; }

    // The window that receives every key message while it is set (an open
    // menu), or null.
    static void SetKeyGrabber(KWin3* window);
    [[nodiscard]] static KWin3* KeyGrabber();

    // A child's focus report: the child is remembered and the tab order
    // continues from its place (OnChildTookFocus).
    void OnChildReport(KWin0& child, KChildReport report) override;

private:
    intptr_t HandleKeyMessage(const KMessage& message);
    intptr_t HandleComposition(const KMessage& message);
    void HandleFocusGained();
    void HandleKeyDown(KKeyEvent& event);
    void NoteModifier(const KKeyEvent& event);
    void PassOn(KKeyEvent& event);
    [[nodiscard]] KChar TypedChar(uint32_t codePoint) const;
    bool FocusChildAt(const std::vector<int>& ids, int position);

    uint16_t keyFlags_ = key_flag::Initial;
    int32_t focusedChildId_ = 0;
    uint8_t keyboardSet_ = 0;
    uint8_t keyState_ = 0;

    static inline KWin3* keyGrabber_ = nullptr;
};
