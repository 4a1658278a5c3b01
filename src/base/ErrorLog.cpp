#include "base/ErrorLog.h"

#include "base/FileSystem.h"
#include "base/KFileClass.h"
#include "base/KStr.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

std::atomic<int> errorLogCount{0};

// Worked out on the first line and kept: the log stays where it started even
// if the program's file is replaced while it runs.
const KStr& ErrorLogName() {
    static const KStr name = KStr::Utf8(quill::ModuleFileName() + ".log");
    return name;
}

} // namespace

void ErrorLogWrite(int code, const char* source, int line) {
    ++errorLogCount;
    std::string text(64, '\0');
    for (;;) {
        const int length = source
            ? std::snprintf(text.data(), text.size(), "ERR:%d:%s:%d\n", code, source, line)
            : std::snprintf(text.data(), text.size(), "ERR:%d:??:%d\n", code, line);
        if (length < 0)
            return;
        if (size_t(length) < text.size()) {
            text.resize(size_t(length));
            break;
        }
        text.resize(size_t(length) + 1);
    }
    KFileClass log;
    if (log.Open(ErrorLogName(), "ac", "rw"))
        log.Write(text.data(), int(text.size()));
}

int ErrorLogCount() {
    return errorLogCount.load();
}
