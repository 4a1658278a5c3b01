// The path items: parts of a given path, and of the program's own file name.
// The folder separator is "/"; there are no drive letters, so the drive part
// is always empty.

#include "base/KCharCursor.h"
#include "base/KFormatItem.h"
#include "base/KStr.h"
#include "base/KStrFunctions.h"

#include <climits>
#include <string>
#include <unistd.h>

namespace {

enum PathSlot { kPath, kParts };

constexpr KChar kSeparator('/');
constexpr KChar kDot('.');

// Appends the selected parts of `path`: the folder (up to and with the last
// "/"), the name (after it, up to the last "."), the extension (that "." on).
void AppendParts(KStr& out, const KStr& path, int parts) {
    const int count = path.Count();
    const int lastSeparator = FindChar(path, kSeparator, -1);
    const int lastDot = FindChar(path, kDot, -1);
    const int nameStart = lastSeparator + 1;
    const int extensionStart = lastDot > lastSeparator ? lastDot : count + 1;
    if ((parts & KPathPart::Folder) && lastSeparator > 0)
        out.Append(Left(path, lastSeparator));
    if ((parts & KPathPart::Name) && extensionStart > nameStart)
        out.Append(Mid(path, nameStart, extensionStart - nameStart));
    if ((parts & KPathPart::Extension) && extensionStart <= count)
        out.Append(From(path, extensionStart));
}

void AppendPathPart(KStr& target, const KFormatItem& item, KAppendMode mode) {
    const KStr* path = item.Text(kPath);
    KStr piece;
    if (path)
        AppendParts(piece, *path, int(item.Int(kParts)));
    target.Append(piece, mode);
}

// The program's own file name, from the kernel's link to the running image.
KStr ModuleFileName() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    KStr name;
    if (length > 0)
        name.FromUtf8(std::string_view(buffer.data(), size_t(length)));
    return name;
}

void AppendModulePathPart(KStr& target, const KFormatItem& item, KAppendMode mode) {
    const int parts = int(item.Int(kParts));
    const KStr module = ModuleFileName();
    KStr piece;
    AppendParts(piece, module, parts);
    if (parts == (KPathPart::Drive | KPathPart::Folder))
        EnsureBackslash(piece);
    target.Append(piece, mode);
}

} // namespace

KFormatItem KFormatItem::PathPart(const KStr& path, int parts) {
    KFormatItem item;
    item.function = AppendPathPart;
    item.SetText(kPath, &path);
    item.SetInt(kParts, parts);
    return item;
}

KFormatItem KFormatItem::ModulePathPart(int parts) {
    KFormatItem item;
    item.function = AppendModulePathPart;
    item.SetInt(kParts, parts);
    return item;
}
