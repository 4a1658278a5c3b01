#pragma once

#include "platform/gdi/KDC.h"

// The context of a window's client area outside painting: it draws on the
// window's visible part, and what it drew is shown at the next present when
// it is released. Made for no window (the screen), it draws nothing but
// measures text and answers device questions.
class KClientDC : public KDC {
public:
    explicit KClientDC(quill::WindowHandle window = {});
    ~KClientDC() override;
};
