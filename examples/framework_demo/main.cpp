// The window framework on a real display: a main window whose children lay
// themselves out (docked, filling, anchored) as it is resized.
//   framework_demo                      opens the window; Escape ends it
//   framework_demo --shot FILE.png [--size WxH] [--scale N]
//                                       draws it without a display (sized
//                                       to WxH after creation, on a screen
//                                       of device scale N) and saves it
#include "DemoFrame.h"

#include "base/KDIB.h"
#include "base/KStr.h"
#include "framework/ImageExport.h"
#include "framework/KForm.h"
#include "framework/KWinApp.h"
#include "framework/MessageLoop.h"
#include "framework/TopWindows.h"
#include "platform/DisplayCheck.h"
#include "platform/HeadlessBackend.h"
#include "platform/WindowSystem.h"
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace quill;

class DemoApp : public KWinApp {
public:
    void CreateWindows() override {
        // The form is only needed to make and show the window: the window
        // lives on in the top-level list.
        KForm<demo::DemoFrame> form;
        if (form.CreateWindow(nullptr, 0))
            form.Show();
    }
};

// The presented pixels of a top-level window as a picture (screen pixels).
bool saveShot(const HeadlessBackend& screen, const KWin0& window, const char* path) {
    const Surface* front = screen.frontSurface(window.Handle());
    KDIB picture;
    if (!front || !picture.Create(front->width(), front->height(), 32))
        return false;
    for (int y = 0; y < front->height(); ++y)
        for (int x = 0; x < front->width(); ++x) {
            const uint32_t rgb = front->pixel({x, y});
            // Presented pixels are 0x00RRGGBB, colour words 0x00BBGGRR.
            picture.SetPixel(x, y, ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
        }
    return saveImageFile(picture, path, 0);
}

int shot(const char* path, int width, int height, int scale) {
    auto backend = std::make_unique<HeadlessBackend>(Size{1920, 1080}, scale);
    HeadlessBackend& screen = *backend;
    WindowSystem system(std::move(backend));
    DemoApp app;
    app.CreateWindows();
    KWin0* frame = TopWindowAt(1);
    if (!frame)
        return 1;
    if (width > 0 && height > 0) {
        const KRect at = frame->GetWindowRect();
        screen.userMoveWindow(frame->Handle(),
                              Rect::fromOriginSize({at.left, at.top}, {width, height}));
    }
    PumpWaitingMessages();
    const bool saved = saveShot(screen, *frame, path);
    RemoveTopWindow(frame);
    if (!saved)
        std::fprintf(stderr, "framework_demo: cannot write %s\n", path);
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* shotPath = nullptr;
    int width = 0;
    int height = 0;
    int scale = 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0)
            shotPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--size") == 0 &&
                 std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            width = height = 0;
        else if (std::strcmp(argv[i], "--scale") == 0)
            scale = std::clamp(std::atoi(argv[i + 1]), 1, 3);
    }
    if (shotPath)
        return shot(shotPath, width, height, scale);

    if (!checkDisplay("framework_demo"))
        return 2;
    auto backend = makeSdlBackend();
    if (!backend)
        return 2;
    WindowSystem system(std::move(backend));
    DemoApp app;
    app.Initialise();
    app.CreateWindows();
    const int code = app.Run();
    app.AfterRun();
    app.Finish();
    return code;
}
