#include "base/KIniFile.h"

#include "base/CharCase.h"
#include "base/KAppPaths.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSeparator = '\n';
constexpr char kSpace = ' ';
constexpr char kSectionOpen = '[';
constexpr char kEquals = '=';
// Bytes each line gains in the file (CR LF).
constexpr int64_t kLineEndBytes = 2;

std::string_view TrimSpaces(std::string_view text) {
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// Names compare without the spaces around them and in capitals. The file's
// bytes are default-set characters one per byte, and so is every name this
// program uses; the bytes of a name given as a KStr are treated the same way
// so that a name written by SetValue is found again.
std::string NormalName(std::string_view text) {
    std::string name(TrimSpaces(text));
    for (char& byte : name)
        byte = char(quill::UpperChar(KChar(uint8_t(byte))).code);
    return name;
}

std::string_view BytesOf(const KStr& text) {
    return text.Bytes();
}

// One line of the content: [start, end), end at the separator or the end.
struct ContentLine {
    size_t start = 0;
    size_t end = 0;
    [[nodiscard]] bool HasSeparator(const std::string& content) const { return end < content.size(); }
    [[nodiscard]] size_t Next() const { return end + 1; }
};

// Walks the lines of the content; a content ending in a separator has a
// last, empty line.
class LineWalker {
public:
    explicit LineWalker(const std::string& content) : content_(content) {}
    bool Next(ContentLine& line) {
        if (done_)
            return false;
        const size_t separator = content_.find(kSeparator, position_);
        line.start = position_;
        line.end = separator == std::string::npos ? content_.size() : separator;
        done_ = separator == std::string::npos;
        position_ = line.end + 1;
        return true;
    }
    std::string_view Text(const ContentLine& line) const {
        return std::string_view(content_).substr(line.start, line.end - line.start);
    }

private:
    const std::string& content_;
    size_t position_ = 0;
    bool done_ = false;
};

// What a line of the content is to the section scan.
enum class LineKind { Header, Entry, Other };

LineKind KindOf(std::string_view trimmed) {
    if (!trimmed.empty() && trimmed.front() == kSectionOpen)
        return LineKind::Header;
    return trimmed.find(kEquals) != std::string_view::npos ? LineKind::Entry : LineKind::Other;
}

std::string_view EntryName(std::string_view trimmed) {
    return trimmed.substr(0, trimmed.find(kEquals));
}

std::string_view EntryValue(std::string_view trimmed) {
    return TrimSpaces(trimmed.substr(trimmed.find(kEquals) + 1));
}

// Where the new file is written before it replaces `target`: beside it, so
// that the rename stays within one file system.
std::string TemporaryNameFor(const std::string& target) {
    return target + "." + std::to_string(::getpid()) + ".tmp";
}

// The file a save must replace: the target of a link, so that the link stays.
std::string SaveTarget(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

} // namespace

KIniFile::KIniFile() : KFile(KFileBuffering::ReadWrite) {}

KIniFile::KIniFile(int selector) : KIniFile() {
    const KAppPaths* paths = AppPaths();
    if (!paths)
        return;
    Load(*paths->Path(selector == kBesideProgram ? AppPathExeIni : AppPathIni));
}

KIniFile::KIniFile(const KStr& path) : KIniFile() {
    Load(path);
}

KIniFile::~KIniFile() {
    if (dirty_)
        Save();
}

void KIniFile::Load(const KStr& path) {
    path_ = path;
    content_.clear();
    loaded_ = false;
    dirty_ = false;
    if (!Open(path_, "r", "r"))
        return;
    std::string_view line;
    bool first = true;
    while (ReadLineView(line)) {
        if (!first)
            content_ += kSeparator;
        content_ += line;
        first = false;
    }
    Close();
    loaded_ = true;
}

bool KIniFile::GetValue(const KStr& section, const KStr& key, KStr& value) const {
    if (!loaded_ || section.IsEmpty() || key.IsEmpty())
        return false;
    const std::string sectionName = NormalName(BytesOf(section));
    const std::string keyName = NormalName(BytesOf(key));
    bool inside = false;
    LineWalker walker(content_);
    ContentLine line;
    while (walker.Next(line)) {
        const std::string_view trimmed = TrimSpaces(walker.Text(line));
        switch (KindOf(trimmed)) {
        case LineKind::Header:
            if (NormalName(trimmed) == sectionName)
                inside = true;
            else if (inside)
                return false;
            break;
        case LineKind::Entry:
            if (inside && NormalName(EntryName(trimmed)) == keyName) {
                value.AppendText(EntryValue(trimmed), KAppendMode::Assign);
                return true;
            }
            break;
        case LineKind::Other:
            break;
        }
    }
    return false;
}

bool KIniFile::SetValue(const KStr& section, const KStr& key, const KStr& value) {
    if (section.IsEmpty() || key.IsEmpty())
        return false;
    const std::string sectionName = NormalName(BytesOf(section));
    const std::string keyName = NormalName(BytesOf(key));
    std::string entry(BytesOf(key));
    entry += kEquals;
    entry += BytesOf(value);

    bool inside = false;
    ContentLine bookmark;
    LineWalker walker(content_);
    ContentLine line;
    bool placed = false;
    while (!placed && walker.Next(line)) {
        const std::string_view trimmed = TrimSpaces(walker.Text(line));
        switch (KindOf(trimmed)) {
        case LineKind::Header:
            if (NormalName(trimmed) == sectionName) {
                inside = true;
                bookmark = line;
            } else if (inside) {
                // The next section starts: the key goes behind the last
                // entry of this one.
                content_.insert(bookmark.Next(), entry + kSeparator);
                placed = true;
            }
            break;
        case LineKind::Entry:
            if (!inside)
                break;
            if (NormalName(EntryName(trimmed)) == keyName) {
                const size_t length =
                    line.HasSeparator(content_) ? line.Next() - line.start : line.end - line.start;
                content_.replace(line.start, length, entry + kSeparator);
                placed = true;
            } else {
                bookmark = line;
            }
            break;
        case LineKind::Other:
            break;
        }
    }
    if (!placed && inside) {
        if (bookmark.HasSeparator(content_))
            content_.insert(bookmark.Next(), entry + kSeparator);
        else
            content_ += kSeparator + entry + kSeparator;
    } else if (!placed) {
        if (!content_.empty())
            content_ += kSeparator;
        content_ += BytesOf(section);
        content_ += kSeparator + entry + kSeparator;
    }
    dirty_ = true;
    return true;
}

bool KIniFile::Save() {
    const std::string path = path_.ToUtf8();
    if (path.empty())
        return false;
    const std::string target = SaveTarget(path);
    const std::string temporary = TemporaryNameFor(target);
    const KStr temporaryName = KStr::Utf8(temporary);
    const bool written = WriteContentTo(temporaryName);
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    dirty_ = false;
    return true;
}

bool KIniFile::WriteContentTo(const KStr& file) {
    if (!Open(file, "c", "r"))
        return false;
    // The new file takes over the old one's permissions.
    struct stat old {};
    if (::stat(SaveTarget(path_.ToUtf8()).c_str(), &old) == 0)
        ::fchmod(GetHandle(), old.st_mode & 07777);
    int64_t expected = 0;
    if (!content_.empty()) {
        LineWalker walker(content_);
        ContentLine line;
        KStr text;
        while (walker.Next(line)) {
            text.AppendText(walker.Text(line), KAppendMode::Assign);
            WriteLine(text);
            expected += int64_t(line.end - line.start) + kLineEndBytes;
        }
    }
    // Written bytes fail late (when the buffer goes out), and a later call
    // clears the failure bit: the size on the disk tells whether all arrived.
    FlushBuffer();
    const bool complete = !HasState(Failed) && GetSize() == expected;
    Close();
    return complete;
}
