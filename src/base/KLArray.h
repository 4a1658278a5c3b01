#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>

// An array of plain values stored in one block, with 1-based indices.
//
// KLArrayClass does the bookkeeping; KLArray<T> owns the block. The block
// moves when the array grows, so element addresses do not survive an append
// that grows. Growth is by a fixed step (10), not geometric: callers that know
// their size call Init(n) first.
class KLArrayClass {
public:
    KLArrayClass() = default;
    KLArrayClass(const KLArrayClass&) = delete;
    KLArrayClass& operator=(const KLArrayClass&) = delete;
    virtual ~KLArrayClass() = default;

    [[nodiscard]] int Capacity() const { return capacity_; }
    [[nodiscard]] int Count() const { return count_; }
    [[nodiscard]] int GrowStep() const { return growStep_; }
    void SetGrowStep(int16_t step) { growStep_ = step; }
    // Bytes of the current block (capacity times the element size).
    [[nodiscard]] virtual size_t BlockSize() const = 0;

    // Frees the block.
    void RemoveAll();
    // Empties the array, then allocates n elements (count stays 0).
    bool Init(int n);
    // Makes room for n more elements; n < 0 means the grow step. True at once
    // when the room is already there.
    bool Grow(int n);
    // Count 0, the block is kept.
    void Clear() { count_ = 0; }

protected:
    // Replaces the block by one of newCapacity elements that starts with the
    // first keep elements of the old one. False (nothing changed) when
    // allocation fails.
    virtual bool Reallocate(int newCapacity, int keep) = 0;
    virtual void ReleaseBlock() = 0;

    // Count() + 1, growing when full; returns the new 0-based slot or -1.
    int ReserveNext();

private:
    int capacity_ = 0;
    int count_ = 0;
    int16_t growStep_ = 10;
};

template <class T>
class KLArray final : public KLArrayClass {
public:
    KLArray() = default;
    ~KLArray() override = default;

    [[nodiscard]] size_t BlockSize() const override { return size_t(Capacity()) * sizeof(T); }

    // The start of the block when 1 <= index <= Capacity(), else null; the
    // caller adds index - 1 elements.
    [[nodiscard]] T* Data(int index) const {
        return (block_ && index >= 1 && index <= Capacity()) ? block_.get() : nullptr;
    }
    // The element at 1 <= index <= Count(), or null.
    [[nodiscard]] T* Get(int index) const {
        return (index >= 1 && index <= Count()) ? &block_[index - 1] : nullptr;
    }
    // Elements 1..Count() as a 0-based span, for loops over the whole array.
    [[nodiscard]] std::span<T> Items() const { return {block_.get(), size_t(Count())}; }

    bool Add(const T& value) {
        const int slot = ReserveNext();
        if (slot < 0)
            return false;
        block_[slot] = value;
        return true;
    }

protected:
    bool Reallocate(int newCapacity, int keep) override {
        std::unique_ptr<T[]> block(new (std::nothrow) T[size_t(newCapacity)]());
        if (!block)
            return false;
        for (int i = 0; i < keep; ++i)
            block[i] = block_[i];
        block_ = std::move(block);
        return true;
    }
    void ReleaseBlock() override { block_.reset(); }

private:
    std::unique_ptr<T[]> block_;
};
