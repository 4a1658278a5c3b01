/*
 * Forwards each LineSource call to a KFile opened read-only with a 64000-byte buffer, and rewind
 * returns to the start of the file for another pass.
 */
#include "molecule/FileLineSource.h"

namespace quill {

FileLineSource::FileLineSource() : file_(KFileBuffering::ReadWrite) {
    file_.SetBufferSize(kBufferSize);
}

bool FileLineSource::open(const KStr& path) {
    return file_.Open(path, "r", "r");
}

bool FileLineSource::nextLine(std::string_view& line) {
    return file_.ReadLineView(line);
}

void FileLineSource::rewind() {
    file_.ToStart();
}

} // namespace quill
