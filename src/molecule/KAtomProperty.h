#pragma once

#include <cstdint>

// How one element is drawn: its colour and radius, and the two radii a
// settings file may add.
struct KAtomProperty {
    // 0x2D2D ("--") marks the built-in default record; records read from the
    // settings file carry 0. Nothing reads it.
    static constexpr int32_t kBuiltInTag = 0x2D2D;

    int32_t tag = 0;
    uint32_t colour = 0; // 0x00BBGGRR, red in the low byte
    float radius = 0.0f;
    // The radius the ball modes draw in place of half the radius; 0 when the
    // file gives none (half the radius then).
    float ballRadius = 0.0f;
    // The covalent radius, which bonds found by distance go by; 0 when the
    // file gives none (the element then bonds by distance with nothing).
    float covalentRadius = 0.0f;
};

static_assert(sizeof(KAtomProperty) == 20);
