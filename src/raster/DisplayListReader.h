#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quill {

// Reads a command stream word by word. Every read checks that the words are
// there: a command whose operands would run past the end is never executed.
class DisplayListReader {
public:
    explicit DisplayListReader(std::span<const int32_t> words) : words_(words) {}

    [[nodiscard]] bool AtEnd() const { return position_ >= words_.size(); }
    // 0-based position of the next word.
    [[nodiscard]] size_t Position() const { return position_; }
    void MoveTo(size_t position) { position_ = position; }
    [[nodiscard]] bool Has(size_t count) const { return words_.size() - position_ >= count; }

    // The next word; false (nothing consumed) at the end.
    bool Read(int32_t& word) {
        if (AtEnd())
            return false;
        word = words_[position_++];
        return true;
    }
    // The next N words; false (nothing consumed) when fewer remain.
    template <size_t N> bool Read(std::array<int32_t, N>& out) {
        if (!Has(N))
            return false;
        for (size_t i = 0; i < N; ++i)
            out[i] = words_[position_ + i];
        position_ += N;
        return true;
    }
    // Skips count words; false (nothing consumed) when fewer remain.
    bool Skip(size_t count) {
        if (!Has(count))
            return false;
        position_ += count;
        return true;
    }

private:
    std::span<const int32_t> words_;
    size_t position_ = 0;
};

} // namespace quill
