#pragma once

#include <array>
#include <cstdint>

// One row of lighting coefficients of a material. Rows 1 and 2 (green, blue)
// have no shininess of their own; their fourth value is carried but not read.
struct KLightingRow {
    float ambient = 0.0f;
    float diffuse = 0.0f;
    float specular = 0.0f;
    float shininess = 0.0f;
};

// The material record: 26 32-bit words, in the order the command stream
// carries them. Colours are 0x00BBGGRR words (red in the low byte).
//
// Words 9 to 25 only matter when `flags` selects them; they start zeroed here
// so that no copy ever carries indeterminate bytes.
struct KColor3 {
    // Bit 0 of `flags`: a command written with this material carries it inline.
    static constexpr uint32_t kPresent = 0x1;
    // Bits 1-3 of `flags` give the block form.
    static constexpr uint32_t kFormShift = 1;
    static constexpr uint32_t kFormMask = 0x7;
    static constexpr uint32_t kFormTableReference = 2;
    static constexpr uint32_t kFormFullRecord = 7;
    // Bits 8-9 of `flags` choose the coefficient set.
    static constexpr uint32_t kCoefficientShift = 8;
    static constexpr uint32_t kCoefficientMask = 0x3;
    static constexpr uint32_t kCoefficientsSingleSet = 1;
    static constexpr uint32_t kCoefficientsPerChannel = 2;

    uint32_t flags = 0;        // word 0
    uint32_t colour = 0;       // word 1: colour, or a table index in form 2
    uint32_t pointParam = 0;   // word 2: second colour word (marker parameter)
    int32_t translucency = 0;  // word 3: 0 opaque, else blend weight in percent
    int32_t textureId = 0;     // word 4: 1-based texture, 0 none
    int32_t envMapId = 0;      // word 5: 1-based environment map, 0 none
    std::array<int32_t, 3> reserved{};      // words 6-8: carried in full blocks only
    uint32_t unused9 = 0;                   // word 9
    float envMapWeight = 0.0f;              // word 10
    std::array<uint32_t, 3> unused11{};     // words 11-13
    std::array<KLightingRow, 3> lighting{}; // words 14-25: red (or the single set), green, blue

    // Block form of `flags`: 2 table reference, 7 full record, other plain.
    [[nodiscard]] uint32_t form() const { return (flags >> kFormShift) & kFormMask; }
    // Coefficient set of `flags`: 0 built in, 1 single set, 2 per channel.
    [[nodiscard]] uint32_t coefficientSet() const {
        return (flags >> kCoefficientShift) & kCoefficientMask;
    }
    [[nodiscard]] bool isPresent() const { return (flags & kPresent) != 0; }
    // Words of the block a command written with this material carries after
    // its command word: 0 without bit 0; flags and colour for a table
    // reference; pointParam too for the plain form; six more words and the
    // selected coefficients for the full record.
    [[nodiscard]] int blockLength() const;

    // Zeroes words 3 to 8; flags, colour and pointParam stay.
    void clearExtras();
    // Copies all 26 words.
    void copyFrom(const KColor3& other) { *this = other; }
    // Switches to the full-record form with the given blend weight.
    void setTranslucent(int16_t percent);
};

static_assert(sizeof(KColor3) == 26 * 4);
