/*
 * Lines are read by Refill loading a block into buffer_, NextPiece cutting the block at the next
 * line end found by FindLineEnd, and ReadLineEx, ReadLineView or ReadLineTo joining pieces that
 * run past a block's end. Writes pass through the same buffer: BeginWriting drops any read-ahead,
 * BufferedWrite collects bytes, and WritePending sends them to the file. cursor_ (1-based),
 * filled_, needRefill_ and holdsWrites_ say what the buffer holds. Every positioning runs
 * FlushBuffer and then ResetBuffer, so the buffer never holds bytes from two file positions.
 */
#include "base/KFile.h"

#include "base/KStr.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

constexpr uint8_t kLineFeed = '\n';
constexpr uint8_t kCarriageReturn = '\r';
// Room kept behind the buffer, as the file format's readers have always had.
constexpr int kBufferSpare = 2;

// Appends file bytes to a line as they are, one character per byte. The
// line was emptied by the reader, so its count and length stay equal.
void AppendBytes(KStr& line, const uint8_t* bytes, int length) {
    // A zero or negative length copies nothing.
    if (length <= 0)
        return;
    const int used = line.Length();
    // The common case, a reused line string with room, needs no call.
    const int room = line.Capacity() - used >= length ? length : line.Room(length);
    if (room <= 0 || line.IsReadOnly())
        return;
    std::memcpy(line.WritableData() + used, bytes, size_t(room));
    // Length and count move together because each byte is one character.
    line.SetLength(used + room);
    line.SetCount(used + room);
}

int ClampToInt(int64_t value) {
    // Counts above INT_MAX become INT_MAX; for example, skipping a 3,000,000,000-byte line returns
    // INT_MAX.
    return value > INT_MAX ? INT_MAX : int(value);
}

} // namespace

KLineEnd KFile::LineEndOf(PieceEnd end) {
    switch (end) {
    case PieceEnd::Cr:
        return KLineEnd::Cr;
    case PieceEnd::Lf:
        return KLineEnd::Lf;
    case PieceEnd::CrLf:
        return KLineEnd::CrLf;
    // Open and CrAtBlockEnd pieces have no finished line end yet.
    case PieceEnd::Open:
    case PieceEnd::CrAtBlockEnd:
        break;
    }
    return KLineEnd::None;
}

KFile::KFile(int bufferingMode) : bufferingMode_(bufferingMode) {}

KFile::~KFile() {
    Close();
}

bool KFile::EnsureBuffer() {
    return buffer_ || AllocateBuffer(kDefaultBufferSize);
}

bool KFile::AllocateBuffer(int bytes) {
    // The spare bytes are allocated past `bytes`; if allocation fails, the old buffer and size
    // stay.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size_t(bytes) + kBufferSpare]);
    if (!block)
        return false;
    buffer_ = std::move(block);
    bufferSize_ = bytes;
    // A new buffer holds nothing, so the read and write state starts over.
    ResetBuffer();
    return true;
}

int KFile::SetBufferSize(int bytes) {
    // The mask passes Read, Write or both; Unbuffered, or FlushEachLine alone, leaves the size as
    // it is.
    if ((bufferingMode_ & KFileBuffering::ReadWrite) == 0)
        return bufferSize_;
    // The upper bound keeps bytes + kBufferSpare within int.
    if (bytes < 1 || bytes > INT_MAX - kBufferSpare)
        return bufferSize_;
    // Waiting writes and read-ahead live in the old buffer, so they are settled before it is
    // replaced.
    FlushBuffer();
    AllocateBuffer(bytes);
    return bufferSize_;
}

void KFile::SetEolMode(EolMode mode) {
    eolMode_ = mode;
    eolLength_ = (mode == EolMode::Cr || mode == EolMode::Lf) ? 1 : 2;
    // Only Cr mode separates read lines at CR.
    separator_ = KChar(mode == EolMode::Cr ? kCarriageReturn : kLineFeed);
}

void KFile::ResetBuffer() {
    filled_ = 0;
    // cursor_ 1 with filled_ 0 means an empty buffer; needRefill_ makes the next read call Refill.
    cursor_ = 1;
    bufferFilePosition_ = 0;
    needRefill_ = true;
    holdsWrites_ = false;
    // -1 marks the LF and CR positions as not yet searched in this block.
    nextLineFeed_ = -1;
    nextCarriageReturn_ = -1;
    ClearState(EndedEarly | RefillEmpty);
}

void KFile::OnOpen(KFileOpenKind kind) {
    EnsureBuffer();
    ToPosition(kind == KFileOpenKind::Append ? KSeekOrigin::End : KSeekOrigin::Start);
}

void KFile::FlushBuffer() {
    if (holdsWrites_) {
        // Taken before WritePending sets filled_ to 0; Flush runs only when bytes were written and
        // nothing failed.
        const bool hadBytes = filled_ > 0;
        WritePending();
        if (hadBytes && !HasState(Failed))
            Flush();
    } else {
        DropReadAhead();
    }
    ResetBuffer();
}

void KFile::DropReadAhead() {
    // For example, filled_ 100 and cursor_ 41 leave 60 unread bytes, and seeking back 60 puts the
    // file where the reader stands.
    const int unread = filled_ - (cursor_ - 1);
    // Nothing to undo when the block is stale or fully read, or the file is unseekable or closed.
    if (needRefill_ || unread <= 0 || !HasState(Positionable) || !IsOpen())
        return;
    SystemSeek(-int64_t(unread), KSeekOrigin::Current);
}

void KFile::ToPosition(KSeekOrigin origin) {
    FlushBuffer();
    if (IsOpen() && HasState(Positionable)) {
        const int64_t position = SystemSeek(0, origin);
        // A negative seek result is recorded as offset 0.
        bufferFilePosition_ = position < 0 ? 0 : position;
    }
    ClearState(EndedEarly | RefillEmpty);
}

void KFile::ToStart() {
    ToPosition(KSeekOrigin::Start);
}

void KFile::ToEnd() {
    ToPosition(KSeekOrigin::End);
}

// ---- reading -------------------------------------------------------------

bool KFile::Refill() {
    // A buffer holding writes must be written out before it is reused for reading.
    if (holdsWrites_)
        FlushBuffer();
    if (!EnsureBuffer())
        return false;
    if (HasState(Positionable)) {
        const int64_t position = SystemPosition();
        // The system position before this read is the new block's offset; when it is unknown, the
        // old offset plus the old fill is used.
        bufferFilePosition_ = position < 0 ? bufferFilePosition_ + filled_ : position;
    } else {
        bufferFilePosition_ += filled_;
    }
    const int got = Read(buffer_.get(), bufferSize_);
    cursor_ = 1;
    nextLineFeed_ = -1;
    nextCarriageReturn_ = -1;
    // At end of file or on failure the buffer is empty and needRefill_ stays set, so the next call
    // reads again.
    if (got <= 0) {
        filled_ = 0;
        needRefill_ = true;
        return false;
    }
    filled_ = got;
    needRefill_ = false;
    return true;
}

const uint8_t* KFile::FindLineEnd(const uint8_t* from, const uint8_t* end) {
    // The next LF and the next CR of the block are remembered: a file of
    // lone CRs (or of LFs) then searches the block once for the byte it
    // lacks instead of once per line.
    const uint8_t* base = buffer_.get();
    const int start = int(from - base);
    const auto nextOf = [&](uint8_t byte) {
        const void* hit = std::memchr(from, byte, size_t(end - from));
        // A miss gives filled_, which lies past every byte, so the min picks the other byte or the
        // block end.
        return hit ? int(static_cast<const uint8_t*>(hit) - base) : filled_;
    };
    // A remembered position at or after `start` is still the next one; only a position behind it
    // is searched again.
    if (nextLineFeed_ < start)
        nextLineFeed_ = nextOf(kLineFeed);
    if (nextCarriageReturn_ < start)
        nextCarriageReturn_ = nextOf(kCarriageReturn);
    return base + std::min(nextLineFeed_, nextCarriageReturn_);
}

bool KFile::NextPiece(LinePiece& piece) {
    // cursor_ equals filled_ + 1 once every byte of the block has been consumed.
    if ((needRefill_ || cursor_ > filled_) && !Refill())
        return false;
    const uint8_t* start = buffer_.get() + cursor_ - 1;
    const uint8_t* end = buffer_.get() + filled_;
    const uint8_t* stop = FindLineEnd(start, end);
    piece.bytes = start;
    piece.length = int(stop - start);
    // No line end in the rest of the block: all of it is taken, and the line goes on.
    if (stop == end) {
        piece.end = PieceEnd::Open;
        cursor_ = filled_ + 1;
    } else if (*stop == kLineFeed) {
        piece.end = PieceEnd::Lf;
        cursor_ += piece.length + 1;
    } else if (stop + 1 == end) {
        piece.end = PieceEnd::CrAtBlockEnd;
        cursor_ = filled_ + 1;
    } else if (stop[1] == kLineFeed) {
        piece.end = PieceEnd::CrLf;
        cursor_ += piece.length + 2;
    } else {
        piece.end = PieceEnd::Cr;
        cursor_ += piece.length + 1;
    }
    return true;
}

KLineEnd KFile::FinishCrAtBlockEnd() {
    // No next block means end of file, so the CR stood alone.
    if (!Refill())
        return KLineEnd::Cr;
    if (buffer_[0] != kLineFeed)
        return KLineEnd::Cr;
    // cursor_ 2 (1-based) consumes the LF at index 0.
    cursor_ = 2;
    return KLineEnd::CrLf;
}

int KFile::ReadLine(KStr& line, KLineRead action) {
    KLineEnd terminator = KLineEnd::None;
    return ReadLineEx(line, terminator, action);
}

int KFile::ReadLineEx(KStr& line, KLineEnd& terminator, KLineRead action) {
    const bool store = action == KLineRead::Store;
    if (store)
        line.Empty();
    terminator = KLineEnd::None;
    int64_t skipped = 0;
    bool metLine = false;
    LinePiece piece;
    // Open pieces are joined until a piece with a line end; at end of file the loop stops with
    // terminator None.
    while (NextPiece(piece)) {
        metLine = true;
        if (store)
            AppendBytes(line, piece.bytes, piece.length);
        else
            skipped += piece.length;
        if (piece.end == PieceEnd::Open)
            continue;
        terminator = piece.end == PieceEnd::CrAtBlockEnd ? FinishCrAtBlockEnd()
                                                         : LineEndOf(piece.end);
        break;
    }
    // -1 only when no piece was found, so a file ending in a line end gives no extra empty line.
    if (!metLine)
        return -1;
    return store ? line.Count() : ClampToInt(skipped);
}

bool KFile::ReadLineView(std::string_view& line, KLineEnd* terminator) {
    KLineEnd end = KLineEnd::None;
    LinePiece piece;
    if (!NextPiece(piece)) {
        line = {};
        if (terminator)
            *terminator = end;
        return false;
    }
    const auto asView = [](const LinePiece& p) {
        return std::string_view(reinterpret_cast<const char*>(p.bytes), size_t(p.length));
    };
    // A line finished within one block is viewed in place in the buffer.
    if (piece.end != PieceEnd::Open && piece.end != PieceEnd::CrAtBlockEnd) {
        line = asView(piece);
        if (terminator)
            *terminator = LineEndOf(piece.end);
        return true;
    }
    // The line goes on in the next block, which will overwrite this one.
    lineScratch_.assign(asView(piece));
    // If NextPiece fails, piece.end stays Open and the terminator stays None.
    while (piece.end == PieceEnd::Open && NextPiece(piece))
        lineScratch_.append(asView(piece));
    if (piece.end == PieceEnd::CrAtBlockEnd)
        end = FinishCrAtBlockEnd();
    else if (piece.end != PieceEnd::Open)
        end = LineEndOf(piece.end);
    line = lineScratch_;
    if (terminator)
        *terminator = end;
    return true;
}

int KFile::ReadLineTo(KStr& line, KChar separator) {
    line.Empty();
    // Other separators can never match a byte, so the rest of the file is read as one line.
    const bool findable = separator.set == KChar::kDefaultSet && separator.code < 256;
    const int separatorByte = findable ? int(separator.code) : -1;
    bool metLine = false;
    for (;;) {
        // RefillEmpty is set only when end of file or a failure comes before a separator.
        if ((needRefill_ || cursor_ > filled_) && !Refill()) {
            SetState(RefillEmpty);
            break;
        }
        const uint8_t* start = buffer_.get() + cursor_ - 1;
        const size_t left = size_t(filled_ - (cursor_ - 1));
        const void* hit = findable ? std::memchr(start, separatorByte, left) : nullptr;
        metLine = true;
        if (!hit) {
            AppendBytes(line, start, int(left));
            cursor_ = filled_ + 1;
            continue;
        }
        const int length = int(static_cast<const uint8_t*>(hit) - start);
        AppendBytes(line, start, length);
        // The separator byte is consumed but not stored.
        cursor_ += length + 1;
        break;
    }
    // -1 only when the very first refill found nothing.
    return metLine ? line.Count() : -1;
}

KFile& KFile::operator>>(KStr& line) {
    ReadLine(line);
    return *this;
}

// ---- writing -------------------------------------------------------------

void KFile::BeginWriting() {
    if (holdsWrites_)
        return;
    DropReadAhead();
    ResetBuffer();
    holdsWrites_ = true;
}

void KFile::WritePending() {
    // Without held writes this only resets the counters.
    if (holdsWrites_ && filled_ > 0)
        Write(buffer_.get(), filled_);
    filled_ = 0;
    cursor_ = 1;
}

int KFile::BufferedWrite(const uint8_t* bytes, int count) {
    if (count <= 0)
        return 0;
    if (bufferingMode_ == KFileBuffering::Unbuffered)
        return Write(bytes, count);
    // Without the Write bit, for example in mode FlushEachLine alone, nothing is written and 0 is
    // returned.
    if ((bufferingMode_ & KFileBuffering::Write) == 0 || !EnsureBuffer())
        return 0;
    BeginWriting();
    // Waiting bytes go out first, so the file keeps the order of the writes.
    if (count > bufferSize_) {
        WritePending();
        return Write(bytes, count);
    }
    // For example, with a 16384-byte buffer, 16000 waiting bytes and a 500-byte write, the 16000
    // are written and the buffer then holds the 500.
    if (filled_ + count > bufferSize_)
        WritePending();
    std::memcpy(buffer_.get() + filled_, bytes, size_t(count));
    filled_ += count;
    cursor_ = filled_ + 1;
    return count;
}

int KFile::WriteEol() {
    static constexpr uint8_t kCrLf[] = {kCarriageReturn, kLineFeed};
    switch (eolMode_) {
    case EolMode::None:
        return 0;
    case EolMode::Cr:
        // max(0, ...) turns a negative straight-write result into 0.
        return std::max(0, BufferedWrite(kCrLf, 1));
    case EolMode::Lf:
        return std::max(0, BufferedWrite(kCrLf + 1, 1));
    case EolMode::CrLf:
        return std::max(0, BufferedWrite(kCrLf, 2));
    }
    return 0;
}

int KFile::WriteText(const KStr& text) {
    const std::string_view bytes = text.Bytes();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    int64_t written = 0;
    size_t from = 0;
    for (;;) {
        // Each LF byte is left out and WriteEol writes in its place; for example, "a\nb" writes
        // "a", a line end and "b", and the result is 2.
        const size_t lineFeed = bytes.find(char(kLineFeed), from);
        const size_t stop = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
        written += std::max(0, BufferedWrite(data + from, int(stop - from)));
        if (lineFeed == std::string_view::npos)
            break;
        WriteEol();
        if ((bufferingMode_ & KFileBuffering::FlushEachLine) != 0)
            FlushBuffer();
        from = lineFeed + 1;
    }
    return ClampToInt(written);
}

int KFile::WriteLine(const KStr& text) {
    const int written = WriteText(text);
    // The line end is added even when the text already ended in LF.
    return written + WriteEol();
}

KFile& KFile::WriteCStr(const char* text) {
    if (text)
        WriteText(KStr::View(text));
    return *this;
}

KFile& KFile::operator<<(const KStr& text) {
    WriteText(text);
    return *this;
}
