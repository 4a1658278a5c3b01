/*
 * Reads, keeps and releases the link to a controlling process. ReadControllerBlock opens named
 * shared memory and checks its owner and write bits. It copies sixteen bytes, requires the third
 * value to be a readable pipe, and records the device and inode of each handed-over descriptor.
 * SetControllerBlock stores the block in a file-wide optional. EndController later closes only
 * descriptors whose identity still matches, then clears the block, and with Exit arms an alarm
 * before std::exit.
 */
#include "base/Controller.h"

#include "base/KShMem.h"
#include "base/KStr.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kControllerPrefix = "ZVLIBPROCID";
// Descriptors below this are the standard streams, which the program had
// before any controller and keeps to the end.
constexpr int32_t kFirstHandedOver = 3;

// Empty until SetControllerBlock fills it, and emptied again by EndController.
std::optional<quill::ControllerBlock> controllerBlock;

// The exit code for the guard below; set just before it is armed.
volatile sig_atomic_t guardedExitCode = 0;

// _exit skips static destructors and atexit handlers, so a stuck exit path cannot hold it up; only
// the volatile code is read here.
void EndWithoutExitPath(int) {
    ::_exit(int(guardedExitCode));
}

// Should the exit path hang on a lock the held main thread owns, an alarm
// ends the process after kExitGuardSeconds with the same code.
void ArmExitGuard(int exitCode) {
    guardedExitCode = exitCode;
    struct sigaction action {};
    action.sa_handler = EndWithoutExitPath;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    sigset_t alarmOnly;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    ::pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
    ::alarm(quill::kExitGuardSeconds);
}

bool IsPipeOpenForReading(int32_t handle) {
    if (handle < 0)
        return false;
    struct stat info {};
    // Only a FIFO counts, and its access mode must allow reading; a descriptor that is not open
    // fails fstat.
    if (::fstat(handle, &info) != 0 || !S_ISFIFO(info.st_mode))
        return false;
    const int flags = ::fcntl(handle, F_GETFL);
    return flags >= 0 && ((flags & O_ACCMODE) == O_RDONLY || (flags & O_ACCMODE) == O_RDWR);
}

quill::ControllerLink CheckMapping(const KShMem& memory) {
    struct stat info {};
    if (::fstat(memory.MappingHandle(), &info) != 0)
        return quill::ControllerLink::NotMapped;
    // The block is taken only from memory owned by the effective user, and group or other write
    // bits refuse it below.
    if (info.st_uid != ::geteuid())
        return quill::ControllerLink::ForeignOwner;
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return quill::ControllerLink::OpenToOthers;
    return quill::ControllerLink::Linked;
}

} // namespace

namespace quill {

ControllerBlock ControllerBlock::FromBytes(const uint8_t (&bytes)[kBytes]) {
    ControllerBlock block;
    std::memcpy(block.handles_.data(), bytes, kBytes);
    return block;
}

int32_t ControllerBlock::Handle(int index) const {
    if (index < 1 || index > kHandleCount)
        return -1;
    return handles_[size_t(index - 1)];
}

void ControllerBlock::RecordOpenDescriptors() {
    for (size_t i = 0; i < handles_.size(); ++i) {
        struct stat info {};
        Identity& identity = identities_[i];
        identity = {};
        // Values 0 to 2 and descriptors that are not open stay unrecorded, so they are never
        // closed later.
        if (handles_[i] >= kFirstHandedOver && ::fstat(handles_[i], &info) == 0)
            identity = {true, uint64_t(info.st_dev), uint64_t(info.st_ino)};
    }
}

void ControllerBlock::CloseRecordedDescriptors() {
    for (size_t i = 0; i < handles_.size(); ++i) {
        const Identity identity = identities_[i];
        identities_[i] = {};
        if (!identity.recorded)
            continue;
        struct stat info {};
        // Device and inode must still match, so if the number was closed and reused for another
        // file, that file is left open.
        if (::fstat(handles_[i], &info) == 0 && uint64_t(info.st_dev) == identity.device &&
            uint64_t(info.st_ino) == identity.inode)
            ::close(handles_[i]);
    }
}

KStr ControllerName(uint32_t processId) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%u", kControllerPrefix, processId);
    return KStr(text);
}

std::optional<ControllerBlock> ReadControllerBlock(const KStr& name, ControllerLink* link) {
    std::optional<ControllerBlock> block;
    ControllerLink outcome = ControllerLink::NoMapping;
    KShMem memory;
    if (memory.Open(name)) {
        outcome = CheckMapping(memory);
        if (outcome == ControllerLink::Linked && !memory.Map(0, ControllerBlock::kBytes))
            outcome = ControllerLink::NotMapped;
        if (outcome == ControllerLink::Linked) {
            uint8_t bytes[ControllerBlock::kBytes];
            std::memcpy(bytes, memory.View(), sizeof bytes);
            block = ControllerBlock::FromBytes(bytes);
        }
        memory.Unmap();
        memory.Close();
    }
    // The pipe is tested in this process, against the copied value. A failing block is dropped and
    // the outcome becomes NoMessagePipe.
    if (block && !IsPipeOpenForReading(block->MessagePipe())) {
        outcome = ControllerLink::NoMessagePipe;
        block.reset();
    }
    if (block)
        block->RecordOpenDescriptors();
    if (link)
        *link = outcome;
    return block;
}

void SetControllerBlock(const ControllerBlock& block) {
    controllerBlock = block;
}

const ControllerBlock* CurrentControllerBlock() {
    return controllerBlock ? &*controllerBlock : nullptr;
}

} // namespace quill

void EndController(int exitCode, KControllerExit how) {
    if (controllerBlock) {
        // Descriptors are closed before the block is reset, because the recorded identities live
        // inside it.
        controllerBlock->CloseRecordedDescriptors();
        controllerBlock.reset();
    }
    if (how != KControllerExit::Exit)
        return;
    // The guard is armed just before std::exit, so the alarm times only the exit path itself.
    ArmExitGuard(exitCode);
    std::exit(exitCode);
}
