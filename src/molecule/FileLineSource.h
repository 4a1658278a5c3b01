#pragma once

#include "base/KFile.h"
#include "molecule/LineSource.h"

class KStr;

namespace quill {

// The lines of a molecule file, read through a buffered text file with a
// 64000-byte buffer. Lines end at LF, CR LF or a lone CR. The file is closed
// when the object goes.
class FileLineSource final : public LineSource {
public:
    static constexpr int kBufferSize = 64000;

    FileLineSource();

    // Opens the file for reading (others may read it too); false when it
    // cannot be opened.
    [[nodiscard]] bool open(const KStr& path);

    bool nextLine(std::string_view& line) override;
    void rewind() override;

private:
    KFile file_;
};

} // namespace quill
