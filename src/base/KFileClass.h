#pragma once

#include "base/KFileOpenRequest.h"

#include <cstdint>

class KStr;

// Whether an attached handle is closed by the file object.
enum class KHandleOwnership : uint8_t { Borrow, Own };

// Where a seek distance is measured from. Any other value means Start.
enum class KSeekOrigin : int { Start = 0, Current = 1, End = 2 };

// An unbuffered file: a system file descriptor, state bits and the error
// code of the last failed call. Nothing throws: a failing call returns -1 (read,
// write, seek), 0 (size) or false (open), sets Failed and keeps errno in
// LastError(). Each operation clears Failed and the error first.
//
// Positions and sizes are 64-bit, so files of 4 GB and more work.
class KFileClass {
public:
    // State bits.
    static constexpr uint16_t Failed = 0x0001;       // the last operation failed
    static constexpr uint16_t HandleOpen = 0x0002;   // a handle is held
    static constexpr uint16_t OwnsHandle = 0x0004;   // the handle is closed by this object
    static constexpr uint16_t Positionable = 0x0008; // seeks are allowed
    static constexpr uint16_t Sized = 0x0010;        // size and truncation are allowed
    static constexpr uint16_t EndedEarly = 0x0400;   // the last read or write ended early
    static constexpr uint16_t RefillEmpty = 0x0800;  // a separator-driven refill got nothing
    static constexpr uint16_t kFreshState = OwnsHandle | Positionable | Sized;

    using Handle = int;
    static constexpr Handle kNoHandle = -1;

    KFileClass() = default;
    KFileClass(const KFileClass&) = delete;
    KFileClass& operator=(const KFileClass&) = delete;
    // Closes an owned handle.
    virtual ~KFileClass();

    // Opens `path` (passed to the system as UTF-8) as the mode and share
    // texts ask (see KFileOpenRequest); closes any handle held first. A
    // folder is refused (EISDIR). On success the Append kind is positioned at
    // the end and OnOpen runs.
    [[nodiscard]] bool Open(const KStr& path, const char* mode = nullptr,
                            const char* share = nullptr);
    // Takes an existing descriptor; an owned one is closed by this object and
    // counted as open. A descriptor that is not a regular file or device
    // (a pipe) cannot be positioned or sized.
    bool Attach(Handle handle, KHandleOwnership ownership);

    // Closes the handle (an owned one at the system too) after flushing the
    // buffer, and returns to the fresh state.
    virtual void Close();
    // New position from `origin`, or -1; 0 without the Positionable bit.
    virtual int64_t Seek(int64_t distance, KSeekOrigin origin);
    virtual int64_t Tell();
    // Bytes read; -1 at end of file (a read of 0 bytes), on failure, or when
    // closed. A short or empty read sets EndedEarly.
    virtual int Read(void* buffer, int count);
    // Bytes written, or -1. A complete write clears EndedEarly.
    virtual int Write(const void* buffer, int count);
    // Empties `text` and reads at most its capacity (or `maximum`, when
    // smaller) into its block: byte length and character count both become
    // the bytes read. The caller reserves capacity first.
    virtual int ReadStr(KStr& text);
    virtual int ReadStr(KStr& text, int maximum);
    // Writes the stored bytes of `text` (at most `maximum` of them).
    virtual int WriteStr(const KStr& text);
    virtual int WriteStr(const KStr& text, int maximum);
    // Bytes in the file; 0 on failure or without the Sized bit.
    virtual int64_t GetSize();
    // Positions to `size`, then truncates (or extends) the file there.
    virtual void SetSize(int64_t size);
    // Asks the system to write its buffers of this file to the disk.
    virtual void Flush();

    [[nodiscard]] Handle GetHandle() const { return handle_; }
    [[nodiscard]] bool IsOpen() const { return (state_ & HandleOpen) != 0; }
    [[nodiscard]] uint16_t State() const { return state_; }
    [[nodiscard]] bool HasState(uint16_t bits) const { return (state_ & bits) == bits; }
    // errno of the last failed call, 0 after a successful one.
    [[nodiscard]] uint32_t LastError() const { return lastError_; }
    [[nodiscard]] KFileShare ShareMode() const { return share_; }

    // Handles currently open through this class (owned ones), for leak checks.
    [[nodiscard]] static int OpenHandleCount();

protected:
    // Runs after a successful open; nothing here.
    virtual void OnOpen(KFileOpenKind kind);
    // Writes out a buffer of a derived class before positioning or closing;
    // nothing here.
    virtual void FlushBuffer();

    // Start of an operation: Failed and the error are cleared.
    void BeginOperation();
    // Records a failed call (errno value) and returns -1.
    int Fail(int error);
    void SetState(uint16_t bits) { state_ = uint16_t(state_ | bits); }
    void ClearState(uint16_t bits) { state_ = uint16_t(state_ & ~bits); }
    // lseek without flushing; -1 on failure (recorded).
    int64_t SystemSeek(int64_t distance, KSeekOrigin origin);
    // The descriptor's position, or -1; records nothing.
    [[nodiscard]] int64_t SystemPosition() const;

private:
    void TakeHandle(Handle handle, KHandleOwnership ownership);
    void ReleaseHandle();

    Handle handle_ = kNoHandle;
    uint32_t lastError_ = 0;
    uint16_t state_ = kFreshState;
    KFileShare share_ = KFileShare::None;
};
