#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quill::imaging {

// Appends fields to a byte block in little-endian order, the order of every
// header the kit writes itself (bitmap, icon, Targa, PCX).
class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint8_t value) { out_.push_back(value); }
    void U16(uint16_t value) {
        out_.push_back(uint8_t(value));
        out_.push_back(uint8_t(value >> 8));
    }
    void U32(uint32_t value) {
        U16(uint16_t(value));
        U16(uint16_t(value >> 16));
    }
    void Bytes(std::span<const uint8_t> bytes) {
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }
    void Zeros(size_t count) { out_.insert(out_.end(), count, 0); }
    [[nodiscard]] size_t Size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
};

} // namespace quill::imaging
