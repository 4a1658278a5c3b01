#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class KStr;

// How EndController leaves.
enum class KControllerExit : uint8_t {
    Stay, // release the controller's descriptors and return
    Exit, // release them, then end the process through the normal exit path
};

// Releases the controller: when a controller block exists, closes its four
// descriptors in order (only those that still name what they named when the
// link was made; never 0, 1 or 2) and frees it. With Exit the process then
// ends with `exitCode` through std::exit, so static objects are destroyed.
// The main thread may be held stopped at that moment, possibly inside a
// library lock that a destructor needs; should the exit path be stuck for
// kExitGuardSeconds, the process ends with the same code without it.
void EndController(int exitCode, KControllerExit how);

namespace quill {

inline constexpr int kExitGuardSeconds = 3;

// The link to a controlling process that launched the program: four
// descriptor values it left in shared memory for this process, the third the
// read end of the pipe it sends its first message through. The first,
// second and fourth mean nothing to the program; they are only closed.
class ControllerBlock {
public:
    static constexpr int kBytes = 16;
    static constexpr int kHandleCount = 4;
    static constexpr int kMessagePipe = 3;

    // The block as the controller wrote it (four native-endian 32-bit values).
    static ControllerBlock FromBytes(const uint8_t (&bytes)[kBytes]);

    // The value at 1 <= index <= kHandleCount; -1 outside.
    [[nodiscard]] int32_t Handle(int index) const;
    [[nodiscard]] int32_t MessagePipe() const { return Handle(kMessagePipe); }

    // Notes which descriptors this process has open now, so that closing
    // later only touches what the controller handed over.
    void RecordOpenDescriptors();
    // Closes, in order, every recorded descriptor that still names the same
    // open file; the record is then cleared.
    void CloseRecordedDescriptors();

private:
    struct Identity {
        bool recorded = false;
        uint64_t device = 0;
        uint64_t inode = 0;
    };

    std::array<int32_t, kHandleCount> handles_{};
    std::array<Identity, kHandleCount> identities_{};
};

// Why a link was made or not.
enum class ControllerLink : uint8_t {
    Linked,         // a trusted block was read
    NoMapping,      // no shared memory of that name (the usual case)
    NotMapped,      // it exists but its first 16 bytes cannot be mapped
    ForeignOwner,   // it belongs to another user
    OpenToOthers,   // users other than its owner may write it
    NoMessagePipe,  // the third value is not a pipe this process has open
};

// "ZVLIBPROCID" followed by the process id in decimal.
KStr ControllerName(uint32_t processId);

// Opens the shared memory `name`, maps its first 16 bytes and copies them,
// then unmaps and closes it in any case. The block is only trusted when the
// memory belongs to the current user and no one else may write it, and the
// third value is a pipe or FIFO open in this process for reading; otherwise
// `link` says why and there is no block.
std::optional<ControllerBlock> ReadControllerBlock(const KStr& name, ControllerLink* link = nullptr);

// The process's controller block: set once by start-up before the receiver
// starts, read by the receiver, released by EndController.
void SetControllerBlock(const ControllerBlock& block);
[[nodiscard]] const ControllerBlock* CurrentControllerBlock();

} // namespace quill
