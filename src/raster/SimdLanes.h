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
};

struct Lanes8 {
    static constexpr int kCount = 8;
    using Float = Float8;
    using Int = Int8;
    __attribute__((target("avx"))) static Float Sqrt(Float v) {
        return __builtin_ia32_sqrtps256(v);
    }
    static Float Iota() { return Float{0, 1, 2, 3, 4, 5, 6, 7}; }
};

template <class V>
inline V load(const float* source) {
    V value;
    std::memcpy(&value, source, sizeof value);
    return value;
}

template <class V>
inline void store(float* target, V value) {
    std::memcpy(target, &value, sizeof value);
}

// A mask as one bit per lane (lane 0 in bit 0).
template <class I>
inline uint32_t bitsOf(I mask) {
    uint32_t bits = 0;
    for (int i = 0; i < int(sizeof(I) / sizeof(int32_t)); ++i)
        bits |= (mask[i] != 0 ? 1u : 0u) << i;
    return bits;
}

} // namespace quill::simd
