#pragma once

#include "framework/KMouseEvent.h"
#include "framework/KWin1.h"
#include "platform/Cursor.h"

// The third level: the mouse. Mouse messages become KMouseEvent records in
// the coordinates of the inset area; a press or move outside the insets
// (on the frame) reaches no handler unless the window holds the capture.
class KWin2 : public KWin1 {
public:
    [[nodiscard]] int GetLevel() const override;
    intptr_t HandleMessage(const KMessage& message) override;

    // ---- virtual operations added by this level, in slot order
    // Builds the event of a mouse message; false when the point lies
    // outside the inset area and the window does not hold the capture.
    virtual bool DecodeMouse(const KMessage& message, KMouseEvent& event);
    virtual void OnButtonDown(const KMouseEvent& event);
    // Only for windows that accept double clicks (mouse_flag).
    virtual void OnDoubleClick(const KMouseEvent& event);
    virtual void OnMouseMove(const KMouseEvent& event);
    virtual void OnWheel(const KMouseEvent& event);
    virtual void OnButtonUp(const KMouseEvent& event);
    // The capture went to another window (or none).
    virtual void OnCaptureLost();
    // A child window was pressed: the button message and the point in this
    // window's client coordinates.
    virtual void OnChildClicked(quill::msg::Id buttonMessage, quill::Point clientPos);
    // A click is about to activate this window; clear activate to refuse.
    virtual void ActivateOnClickQuery(bool& activate);

    // ---- the mouse
    bool SetCapture();
    bool ReleaseCapture();
    [[nodiscard]] bool HasCapture() const;
    void SetCursor(quill::CursorShape cursor) { cursor_ = cursor; }
    [[nodiscard]] quill::CursorShape Cursor() const { return cursor_; }
    [[nodiscard]] uint16_t MouseFlags() const { return mouseFlags_; }
    void SetMouseFlag(uint16_t flag, bool on);
    // The last mouse event this window decoded.
    [[nodiscard]] const KMouseEvent& LastMouseEvent() const { return lastMouse_; }

private:
    intptr_t HandleMouse(const KMessage& message);
    intptr_t HandleMouseActivate(const KMessage& message);

    quill::CursorShape cursor_ = quill::CursorShape::Arrow;
    uint16_t mouseFlags_ = mouse_flag::AcceptsDoubleClicks;
    KMouseEvent lastMouse_;
};
