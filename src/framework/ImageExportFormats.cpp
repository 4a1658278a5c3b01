#include "framework/ImageExportFormats.h"

#include "base/KStr.h"

#include <algorithm>
#include <string>

bool ExportExtension(int number, KStr& extension) {
    // Assigning first also turns a read-only literal view into an editable
    // string, so the output can always be written.
    extension = "";
    const quill::ExportFormatEntry* entry = quill::exportFormatEntry(number);
    if (entry == nullptr)
        return false;
    extension.AppendText(entry->defaultExtension);
    return true;
}

void AppendExportFilter(KStr& text, int number) {
    if (const quill::ExportFormatEntry* entry = quill::exportFormatEntry(number))
        text.AppendText(entry->filter);
}

int ExportFormatOfExtension(const KStr& extension) {
    // Characters outside ASCII never match; their UTF-8 bytes cannot either.
    return quill::exportFormatOfExtension(extension.ToUtf8());
}

namespace quill {

const ExportFormatEntry* exportFormatEntry(int number) {
    if (number < 1 || number > int(kExportFormats.size()))
        return nullptr;
    return &kExportFormats[size_t(number - 1)];
}

int exportFormatOfExtension(std::string_view extension) {
    if (extension.empty())
        return 0;
    for (const ExportFormatEntry& entry : kExportFormats)
        if (std::ranges::find(entry.recognisedExtensions, extension) !=
            entry.recognisedExtensions.end())
            return entry.number;
    return 0;
}

std::string_view extensionOfPath(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < nameStart)
        return {};
    return path.substr(dot);
}

int exportFormatOfPath(std::string_view path) {
    // Only ASCII letters can match an extension in the table, so lowering
    // them alone is enough, whatever else the UTF-8 text holds.
    std::string extension(extensionOfPath(path));
    std::ranges::transform(extension, extension.begin(),
                           [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return exportFormatOfExtension(extension);
}

} // namespace quill
