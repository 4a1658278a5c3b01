#pragma once

#include "framework/KFormClass.h"

// The form of one window class: `KForm<KMyWin> form; form.CreateWindow(
// nullptr, 0); form.Show();` makes, creates and shows a KMyWin.
template <class T> class KForm : public KFormClass {
public:
    KForm() = default;
    // A form showing an object made elsewhere (it takes it over).
    explicit KForm(T* object) { Adopt(object); }

    // The window object as a T, or null before CreateWindow.
    [[nodiscard]] T* Get() const { return static_cast<T*>(Window()); }

protected:
    KWin* CreateObject() override { return new T; }
};
