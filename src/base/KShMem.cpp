/*
 * Maps part of an existing POSIX shared-memory object into this process. Open takes a descriptor
 * with shm_open and never creates the object. Map then mmaps a shared window of it, with
 * protection taken from the view access, and Unmap and Close release view and descriptor in
 * reverse order. Open, Map and Close each release what came before, so an object holds at most one
 * descriptor and one view.
 */
#include "base/KShMem.h"

#include "base/KStr.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only the kMapWrite bit counts: kMapAllAccess contains it and maps read-write, while kMapRead
// lacks it and maps read-only.
int Protection(uint32_t access) {
    const bool writes = (access & KShMem::kMapWrite) != 0;
    return writes ? PROT_READ | PROT_WRITE : PROT_READ;
}

// The system's name: a leading "/" and no other.
bool SystemName(const KStr& name, std::string& systemName) {
    const std::string text = name.ToUtf8();
    if (text.empty() || text.find('/') != std::string::npos || text.find('\0') != std::string::npos)
        return false;
    systemName = "/" + text;
    return true;
}

} // namespace

KShMem::~KShMem() {
    // Only this class's part is left to close here.
    KShMem::Close();
}

bool KShMem::Open(const KStr& name) {
    Close();
    std::string systemName;
    if (!SystemName(name, systemName))
        return false;
    const int handle = ::shm_open(systemName.c_str(), O_RDWR | O_CLOEXEC, 0);
    if (handle < 0)
        return false;
    mapping_ = handle;
    viewAccess_ = kMapAllAccess;
    knownSize_ = 0;
    return true;
}

bool KShMem::Map(int offset, int bytes) {
    Unmap();
    if (mapping_ == kNoHandle || offset < 0)
        return false;
    int64_t length = bytes;
    // With a known size of 4096, offset 0 and 8192 bytes, the length becomes 4096. With offset
    // 4096 and 100 bytes it becomes 0, which the fstat step below turns into the rest of the
    // object.
    if (knownSize_ > 0 && int64_t(knownSize_) < int64_t(offset) + bytes) {
        length = int64_t(knownSize_) - offset;
        if (length < 0)
            length = 0;
    } else if (bytes < 0) {
        return false;
    }
    // The object's size is read anew on each Map, so a view is checked against the object as it is
    // now.
    struct stat info {};
    if (::fstat(mapping_, &info) != 0)
        return false;
    const int64_t objectBytes = int64_t(info.st_size);
    if (length == 0)
        length = objectBytes - offset;
    if (length <= 0 || length > INT_MAX || int64_t(offset) + length > objectBytes)
        return false;
    void* view = ::mmap(nullptr, size_t(length), Protection(viewAccess_), MAP_SHARED, mapping_, off_t(offset));
    if (view == MAP_FAILED)
        return false;
    view_ = view;
    viewBytes_ = int(length);
    return true;
}

bool KShMem::Unmap() {
    if (mapping_ == kNoHandle || !view_)
        return false;
    // The view is forgotten even when munmap fails, so a later Map or Close never unmaps the same
    // address twice.
    const bool unmapped = ::munmap(view_, size_t(viewBytes_)) == 0;
    view_ = nullptr;
    viewBytes_ = 0;
    return unmapped;
}

void KShMem::SetAccessFromProtection(uint32_t protection) {
    if (protection == kPageReadOnly)
        viewAccess_ = kMapRead;
    else if (protection == kPageReadWrite)
        viewAccess_ = kMapWrite;
}

void KShMem::Close() {
    if (mapping_ == kNoHandle)
        return;
    Unmap();
    ::close(mapping_);
    mapping_ = kNoHandle;
}
