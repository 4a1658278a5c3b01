#pragma once

#include <cstdint>
#include <memory>

// How Reserve treats the bytes already in the block.
enum class KReserve : uint8_t { Keep, Discard };

// A memory block in one of three storage forms, fixed at construction:
//
//   form     flags                    block                        grows  freed
//   owned    Owned (0x02)             null until first use, heap   yes    by the object
//   view     ReadOnly|External (0x05) someone else's bytes         no     never
//   fixed    External (0x04)          a caller's buffer            no     never
//
// A view refuses every change. An owned block always has two zero bytes
// beyond its capacity, so that a narrow or a wide terminator can be written
// without growing.
class KMem {
public:
    static constexpr uint8_t ReadOnly = 0x01;
    static constexpr uint8_t Owned = 0x02;
    static constexpr uint8_t External = 0x04;
    // Owned blocks come in steps of this many bytes (plus the two spare ones).
    static constexpr int kGrowStep = 32;
    static constexpr int kSpareBytes = 2;

    KMem() = default;
    KMem(const KMem&) = delete;
    KMem& operator=(const KMem&) = delete;
    virtual ~KMem() = default;

    [[nodiscard]] int Capacity() const { return capacity_; }
    [[nodiscard]] int Length() const { return length_; }
    [[nodiscard]] uint8_t Flags() const { return flags_; }
    [[nodiscard]] bool IsReadOnly() const { return (flags_ & ReadOnly) != 0; }
    [[nodiscard]] bool IsOwned() const { return (flags_ & Owned) != 0; }
    // The block, or null when there is none.
    [[nodiscard]] const uint8_t* Data() const { return data_; }
    // The block for writing; null for a view or when there is no block.
    [[nodiscard]] uint8_t* WritableData() { return IsReadOnly() ? nullptr : data_; }

    // Owned form only: when the capacity is below `bytes`, moves to a new
    // zero-filled block whose capacity is the smallest multiple of 32 above
    // `bytes`; Discard sets the length to 0 instead of copying. Returns the
    // capacity, unchanged when allocation fails or for the other forms.
    int Reserve(int bytes, KReserve how = KReserve::Keep);
    // Bytes that can be written behind the content: `wanted` when there is
    // room, growing an owned block as needed; what is left in a fixed buffer;
    // 0 for a view. A grown block is zeroed behind the promised bytes, which
    // the caller is about to write.
    int Room(int wanted);
    // Owned form: releases the block.
    void Free();
    // Accepted when the block is writable and 0 <= bytes <= Capacity().
    bool SetLength(int bytes);

protected:
    // Makes this a read-only view of `length` bytes that someone else keeps.
    void BecomeView(const uint8_t* bytes, int length);
    // Makes this a fixed buffer of `capacity` bytes, length 0.
    void BecomeFixed(uint8_t* buffer, int capacity);
    // Makes this an empty owned block, releasing what it had.
    void BecomeOwned();
    // Takes other's owned block; other becomes an empty owned block.
    void TakeBlock(KMem& other);
    void SetLengthUnchecked(int bytes) { length_ = bytes; }
    // Reserve that leaves `unzeroed` bytes behind the content to the caller.
    int Grow(int bytes, KReserve how, int unzeroed);
    uint8_t* MutableBytes() { return data_; }

private:
    struct FreeBlock {
        void operator()(uint8_t* block) const;
    };
    // Only set for the owned form; data_ then points into it. Blocks are
    // malloc'ed and zeroed behind the content they start with.
    std::unique_ptr<uint8_t[], FreeBlock> block_;
    uint8_t* data_ = nullptr;
    int32_t capacity_ = 0;
    int32_t length_ = 0;
    uint8_t flags_ = Owned;
};
