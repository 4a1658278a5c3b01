#pragma once

#include <cstdint>

class KStr;

// A view of a named shared-memory object ("/<name>" of shm_open), made by
// another process. The mapping is the open descriptor, the view an mmap of
// part of it. The destructor closes.
class KShMem {
public:
    // Access rights of a view.
    static constexpr uint32_t kMapWrite = 0x0002; // read and write
    static constexpr uint32_t kMapRead = 0x0004;
    static constexpr uint32_t kMapAllAccess = 0x000F001F;
    // Page protections SetAccessFromProtection understands.
    static constexpr uint32_t kPageReadOnly = 2;
    static constexpr uint32_t kPageReadWrite = 4;

    using Handle = int;
    static constexpr Handle kNoHandle = -1;

    KShMem() = default;
    KShMem(const KShMem&) = delete;
    KShMem& operator=(const KShMem&) = delete;
    virtual ~KShMem();

    // Closes, then opens the object `name` for reading and writing (never
    // creating it). The view access becomes kMapAllAccess and the known size
    // 0 (unknown). False when there is no such object or it cannot be opened.
    bool Open(const KStr& name);
    // Unmaps, then maps `bytes` from `offset` (a multiple of the page size)
    // with the view access. When a known size is smaller than offset + bytes
    // the length is cut to what is left (0: to the end). A length of 0 maps
    // up to the end of the object. A view reaching past the object's present
    // end is refused, since touching it would fault. True when mapped.
    bool Map(int offset, int bytes);
    // True when a view was unmapped.
    bool Unmap();
    // kPageReadOnly gives kMapRead, kPageReadWrite gives kMapWrite; other
    // values leave the access as it is.
    void SetAccessFromProtection(uint32_t protection);
    // Unmaps and closes the mapping.
    virtual void Close();

    [[nodiscard]] Handle MappingHandle() const { return mapping_; }
    [[nodiscard]] const void* View() const { return view_; }
    [[nodiscard]] void* View() { return view_; }
    // Bytes of the present view, 0 without one.
    [[nodiscard]] int ViewBytes() const { return viewBytes_; }
    [[nodiscard]] uint32_t ViewAccess() const { return viewAccess_; }
    [[nodiscard]] int KnownSize() const { return knownSize_; }
    // Sets the size to cut views to (0: unknown).
    void SetKnownSize(int bytes) { knownSize_ = bytes < 0 ? 0 : bytes; }

private:
    Handle mapping_ = kNoHandle;
    void* view_ = nullptr;
    uint32_t viewAccess_ = kMapAllAccess;
    int knownSize_ = 0;
    int viewBytes_ = 0;
};
