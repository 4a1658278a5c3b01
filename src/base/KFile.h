#pragma once

#include "base/KChar.h"
#include "base/KFileClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The line end written by WriteEol (and WriteText for each LF). The read
// separator follows it: CR for Cr, LF otherwise.
enum class EolMode : uint8_t { None = 0, Cr = 1, Lf = 2, CrLf = 3 };

// How a line read ended.
enum class KLineEnd : uint8_t { None = 0, Cr = 1, Lf = 2, CrLf = 3 };

// Whether ReadLine keeps the line or only skips it.
enum class KLineRead : uint8_t { Store, Skip };

// Buffering mode bits of a KFile.
struct KFileBuffering {
    static constexpr int Unbuffered = 0; // every write goes straight to the file
    static constexpr int Read = 1;
    static constexpr int Write = 2;
    static constexpr int ReadWrite = Read | Write;
    static constexpr int FlushEachLine = 4; // flush after every line end written
};

// A buffered text file: lines are cut out of blocks read from the file, and
// written text goes through the same buffer. File contents move byte for
// byte: a line lands in a KStr as the file's bytes (one character per byte),
// and a KStr is written as its stored bytes.
//
// A line ends at LF, at CR LF or at a lone CR; a CR LF pair split between
// two blocks is still one line end. A file ending in a line end yields no
// extra empty line.
//
// The buffer either holds bytes read ahead or bytes waiting to be written.
// Positioning, closing and destruction flush waiting bytes; bytes read ahead
// are dropped, and the file is put back where the reader stands, so Tell
// gives the position of the next unread line.
class KFile : public KFileClass {
public:
    static constexpr int kDefaultBufferSize = 16384;

    explicit KFile(int bufferingMode = KFileBuffering::ReadWrite);
    // Flushes the buffer and closes the file.
    ~KFile() override;

    // With read or write buffering: flushes, then makes the buffer `bytes`
    // long (at least 1). Returns the buffer size in force. Set before Open to
    // keep the default from being allocated.
    int SetBufferSize(int bytes);
    [[nodiscard]] int BufferSize() const { return bufferSize_; }
    [[nodiscard]] int BufferingMode() const { return bufferingMode_; }

    // Sets the line end, its length in bytes and the read separator.
    void SetEolMode(EolMode mode);
    [[nodiscard]] EolMode GetEolMode() const { return eolMode_; }
    [[nodiscard]] int EolLength() const { return eolLength_; }
    [[nodiscard]] KChar LineSeparator() const { return separator_; }

    // Reads the next line into `line` (emptied first; its block is reused, so
    // a caller that keeps one line string allocates nothing per line).
    // Returns its character count, or -1 when end of file came before any
    // byte or line end. With Skip the line is not stored and the result is
    // its length in bytes.
    virtual int ReadLine(KStr& line, KLineRead action = KLineRead::Store);
    // The same, also telling how the line ended (None at end of file).
    virtual int ReadLineEx(KStr& line, KLineEnd& terminator,
                           KLineRead action = KLineRead::Store);
    // Reads up to the next `separator` byte alone (no CR or LF handling); only
    // a default-set separator below 256 can be found. A refill that gets no
    // data sets RefillEmpty. -1 at end of file with nothing read.
    virtual int ReadLineTo(KStr& line, KChar separator);
    int ReadLineTo(KStr& line) { return ReadLineTo(line, separator_); }
    // Writes the stored bytes of `text`, each LF byte turned into the line
    // end. Returns the bytes of text written (line ends not counted).
    virtual int WriteText(const KStr& text);
    // Writes the line end of the current mode; returns its bytes.
    virtual int WriteEol();
    // WriteText then WriteEol; returns the bytes of both.
    virtual int WriteLine(const KStr& text);
    // WriteText of a zero-terminated byte string (null writes nothing).
    virtual KFile& WriteCStr(const char* text);
    // Chaining forms: write text, read a line.
    KFile& operator<<(const KStr& text);
    KFile& operator>>(KStr& line);

    // The next line as a view of its bytes, without line end: inside the
    // buffer when the line lies in one block, otherwise in a scratch string
    // the file keeps. Good until the next read, write or positioning. False
    // at end of file.
    [[nodiscard]] bool ReadLineView(std::string_view& line, KLineEnd* terminator = nullptr);

    // Flush, position at the start or the end, and clear EndedEarly and
    // RefillEmpty.
    void ToStart();
    void ToEnd();

protected:
    // Allocates the default buffer unless one was set, then goes to the end
    // (Append) or the start.
    void OnOpen(KFileOpenKind kind) override;
    // Writes waiting bytes (and syncs them) or drops bytes read ahead, then
    // empties the buffer.
    void FlushBuffer() override;

private:
    // A run of bytes from the cursor up to a line end or the end of the block.
    enum class PieceEnd : uint8_t { Open, Cr, Lf, CrLf, CrAtBlockEnd };
    struct LinePiece {
        const uint8_t* bytes = nullptr;
        int length = 0;
        PieceEnd end = PieceEnd::Open;
    };

    // The line end of a finished piece (None for the others).
    static KLineEnd LineEndOf(PieceEnd end);
    // A buffer is needed to cut lines whatever the buffering mode.
    bool EnsureBuffer();
    bool AllocateBuffer(int bytes);
    void ResetBuffer();
    // Reads the next block; false at end of file or on failure.
    bool Refill();
    // False at end of file.
    bool NextPiece(LinePiece& piece);
    // A CR was the last byte of its block: the line end is CR LF when the
    // next block starts with LF.
    KLineEnd FinishCrAtBlockEnd();
    const uint8_t* FindLineEnd(const uint8_t* from, const uint8_t* end);
    void ToPosition(KSeekOrigin origin);
    // Goes through the buffer as the buffering mode says; returns the bytes
    // taken (or the result of a straight write).
    int BufferedWrite(const uint8_t* bytes, int count);
    // Writes the waiting bytes; the buffer is then empty.
    void WritePending();
    // Makes the buffer hold writes: bytes read ahead are dropped and the
    // file put back where the reader stands.
    void BeginWriting();
    void DropReadAhead();

    std::unique_ptr<uint8_t[]> buffer_;
    int bufferSize_ = 0;
    // File offset of the buffer's first byte.
    int64_t bufferFilePosition_ = 0;
    // 1-based index of the next unread byte (reading) or next free byte
    // (writing); 1 <= cursor_ <= filled_ + 1.
    int cursor_ = 1;
    // Bytes in the buffer: read from the file, or waiting to be written.
    int filled_ = 0;
    bool needRefill_ = true;
    bool holdsWrites_ = false;
    // 0-based index of the next LF (CR) at or after the last search start,
    // or filled_ when there is none in the block; -1 when not searched yet.
    int nextLineFeed_ = -1;
    int nextCarriageReturn_ = -1;
    int bufferingMode_;
    EolMode eolMode_ = EolMode::CrLf;
    int eolLength_ = 2;
    KChar separator_{'\n'};
    std::string lineScratch_;
};
