#pragma once

class KWin;

// A form puts one window in front of the user: it makes the window object
// (CreateObject), creates its window through the top-level list, and shows
// it either as it is (modeless) or as a modal run whose result it returns.
//
// Ownership: a window that joined the top-level list belongs to the list.
// A modeless window lives on there when the form goes; a modal one is
// removed from the list, destroyed and deleted with the form. A window that
// never joined the list (creation refused, or a child window) is deleted
// with the form.
class KFormClass {
public:
    KFormClass() = default;
    KFormClass(const KFormClass&) = delete;
    KFormClass& operator=(const KFormClass&) = delete;
    virtual ~KFormClass();

    // Makes the window object when there is none yet and creates its window
    // under the parent (none for a top-level window) with the id and an
    // empty rectangle: the window sizes itself. False when it could not be
    // created.
    bool CreateWindow(KWin* parent, int id);
    // A modeless window is shown with its show command and 0 returned. A
    // modal one (win_option::Modal): its parent is disabled, the window is
    // shown and runs modally; afterwards the parent takes input again, the
    // window leaves its parent's child list and the run's result is
    // returned. 0 without a window.
    int Show();

    [[nodiscard]] KWin* Window() const { return window_; }
    [[nodiscard]] KWin* Parent() const { return parent_; }

protected:
    // Makes the window object (KForm<T> makes a T).
    virtual KWin* CreateObject() = 0;
    // A form may be given the object it shows.
    void Adopt(KWin* window) { window_ = window; }

private:
    KWin* window_ = nullptr;
    KWin* parent_ = nullptr;
    // The window is in the top-level list (which owns it).
    bool listed_ = false;
};
