#pragma once

#include <cstdint>

// How one element is drawn: three 32-bit words.
struct KAtomProperty {
    // 0x2D2D ("--") marks the built-in default record; records read from the
    // settings file carry 0. Nothing reads it.
    static constexpr int32_t kBuiltInTag = 0x2D2D;

    int32_t tag = 0;
    uint32_t colour = 0; // 0x00BBGGRR, red in the low byte
    float radius = 0.0f;
};

static_assert(sizeof(KAtomProperty) == 12);
