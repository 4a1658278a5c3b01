// The window system on a real display: a window "Platform Demo" with two
// child windows that paint themselves and log every message they handle.
//   platform_demo [--log FILE]
// Escape closes it.
#include "DemoWindow.h"

#include "platform/DisplayCheck.h"
#include "platform/sdl/SdlBackend.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

using namespace quill;
using namespace quill::demo;

// Closes the log on every return from main, including early ones, but never closes stdout.
struct LogFile {
    std::FILE* file = nullptr;
    ~LogFile() {
        if (file && file != stdout)
            std::fclose(file);
    }
};

WindowHandle create(WindowSystem& system, DemoWindow& window, WindowKind kind, WindowHandle parent,
                    const Rect& rect, std::string_view title) {
    WindowCreation creation;
    creation.className = DemoClass;
    creation.title = title;
    creation.kind = kind;
    creation.parent = parent;
    creation.rect = rect;
    // Child windows appear as soon as they are made; the main window waits for showWindow, after
    // its children exist.
    creation.visible = kind == WindowKind::Child;
    creation.createParam = &window;
    return system.createWindow(creation);
}

} // namespace

int main(int argc, char** argv) {
    // The log defaults to stdout, and the last "--log FILE" pair wins. A trailing "--log" with no
    // file is ignored. A file that cannot be opened leaves the log null and ends the program with
    // 1.
    LogFile log{stdout};
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--log")
            log.file = std::fopen(argv[i + 1], "w");
    if (!log.file) {
        std::fputs("platform_demo: cannot write the log file\n", stderr);
        return 1;
    }
    if (!checkDisplay("platform_demo"))
        return 2;
    auto backend = makeSdlBackend();
    if (!backend)
        return 2;
    WindowSystem system(std::move(backend));
    WindowClass windowClass;
    windowClass.name = DemoClass;
    windowClass.procedure = demoProcedure;
    system.registerClass(windowClass);

    DemoWindow top{"top", 0x404040, log.file};
    top.closesProgram = true;
    top.showsInput = false;
    // The popup shows no input marks and opens no popup of its own.
    DemoPopup popup{{"popup", 0xE0E0A0, log.file}, {}, {}};
    popup.window.showsInput = false;
    DemoWindow left{"left", 0x3060C0, log.file};
    DemoWindow right{"right", 0x30A050, log.file};
    // Both children share the one popup, so a right click in either moves it.
    left.popup = &popup;
    right.popup = &popup;
    const WindowHandle main =
        create(system, top, WindowKind::Main, {}, {50, 50, 450, 350}, "Platform Demo");
    if (!main)
        return 1;
    create(system, left, WindowKind::Child, main, {20, 40, 190, 280}, {});
    create(system, right, WindowKind::Child, main, {210, 40, 380, 280}, {});
    // Only the main window takes drops; the children log drops only if the system routes them
    // there.
    system.registerDropTarget(main);
    system.showWindow(main, ShowCommand::ShowNormal);

    Message message;
    // The loop ends when getMessage returns false, and the exit code is the wParam of the message
    // that ended it.
    while (system.getMessage(message)) {
        system.translateMessage(message);
        system.dispatchMessage(message);
    }
    return static_cast<int>(message.wParam);
}
