#pragma once

#include <cstdint>
#include <cstring>

// Small fixed-width float vectors for the per-pixel loops, on the compiler's
// vector types. Each operation is the same IEEE operation a scalar loop
// would do, lane by lane, so a vector loop gives exactly the scalar results.
//
// Lanes4 needs only the base x86-64 instruction set; Lanes8 is used inside
// functions compiled for AVX2 and chosen at run time.
namespace quill::simd {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));
using Int8 = int32_t __attribute__((vector_size(32)));

struct Lanes4 {
    static constexpr int kCount = 4;
    using Float = Float4;
    using Int = Int4;
    static Float Sqrt(Float v) { return __builtin_ia32_sqrtps(v); }
    static Float Iota() { return Float{0, 1, 2, 3}; }
    // One bit per lane, lane 0 in bit 0.
    static uint32_t Bits(Int mask) { return uint32_t(__builtin_ia32_movmskps(Float(mask))); }
    // Writes the lanes whose mask is set, and nothing else.
    static void StoreMasked(uint32_t* target, Int mask, Int value) {
        for (int i = 0; i < kCount; ++i)
            if (mask[i])
                target[i] = uint32_t(value[i]);
    }
};

struct Lanes8 {
    static constexpr int kCount = 8;
    using Float = Float8;
    using Int = Int8;
    [[gnu::target("avx")]] static Float Sqrt(Float v) { return __builtin_ia32_sqrtps256(v); }
    static Float Iota() { return Float{0, 1, 2, 3, 4, 5, 6, 7}; }
    [[gnu::target("avx")]] static uint32_t Bits(Int mask) {
        return uint32_t(__builtin_ia32_movmskps256(Float(mask)));
    }
    [[gnu::target("avx2")]] static void StoreMasked(uint32_t* target, Int mask, Int value) {
        __builtin_ia32_maskstored256(reinterpret_cast<Int*>(target), mask, value);
    }
};

// True when the processor runs AVX2 (asked once).
inline bool HasAvx2() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

// A vector from memory and back, any element type, without alignment.
template <class V, class T> inline V load(const T* source) {
    V value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

template <class V, class T> inline void store(T* target, V value) {
    std::memcpy(target, &value, sizeof value);
}

} // namespace quill::simd
