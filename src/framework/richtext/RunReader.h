#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Private sets of the rich-text drawer: what their characters mean.
namespace rich_set {
constexpr uint8_t Commands = 0xFF; // style commands (see StyleCommands.h)
constexpr uint8_t Formula = 0xFE;  // formula groups (see DrawFormula.h)
constexpr uint8_t Marks = 0xFD;    // vector marks, two bytes each (see DrawMark.h)
constexpr uint8_t Controls = 0xFC; // control characters drawn as glyphs
} // namespace rich_set

// The bytes that frame a formula group and switch sets.
namespace rich_byte {
constexpr uint8_t Escape = 0x1B;
constexpr uint8_t GroupOpener = 0x0F;
constexpr uint8_t GroupCloser = 0x0E;
constexpr size_t kEscapeLength = 3;
} // namespace rich_byte

// A run of one set: the bytes the drawer hands to the set's drawing. A
// formula run holds the bytes between a group's opener and its closer
// (nested groups and other sets included).
struct TextRun {
    uint8_t set = 0x20;
    std::span<const uint8_t> bytes;
    // Whether this is the first run of the text.
    bool isFirst = false;
};

// Cuts encoded text into runs, the way the drawer walks it:
//
//   at the cursor      the run                       after the run
//   set 0xFE           one byte (the opener), then   an opener: the next group
//                      to the matching closer        of the same set
//   any other set      to the next escape or the     an escape: switch to its
//                      end                           new set
//
// The text ends at its last byte, at any other byte after a run, at a cut
// escape, at a group without its closer, and at an empty run that does not
// stand before an escape. Empty runs are passed over, never returned.
// Any bytes are safe: the reader never looks outside the span.
class RunReader {
public:
    RunReader(std::span<const uint8_t> bytes, uint8_t openingSet)
        : bytes_(bytes), set_(openingSet) {}

    // The next run, or nothing when the text has ended.
    [[nodiscard]] std::optional<TextRun> Next();

private:
    // The end of the formula group whose opener is at `opener`: the
    // position of its closer, or nothing when it has none.
    [[nodiscard]] std::optional<size_t> GroupCloserAfter(size_t opener) const;
    // After a run: moves onto the next one, or ends the text.
    void Continue(bool runWasEmpty);

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    uint8_t set_;
    bool ended_ = false;
    bool isFirst_ = true;
};
