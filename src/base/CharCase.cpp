#include "base/CharCase.h"

#include "base/KCharSet.h"

namespace quill {

namespace {

constexpr uint32_t kCaseDistance = 0x20;
constexpr uint32_t kMultiplicationSign = 0xD7;
constexpr uint32_t kDivisionSign = 0xF7;

uint32_t UpperValue(uint32_t u) {
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != kDivisionSign))
        return u - kCaseDistance;
    return u;
}

uint32_t LowerValue(uint32_t u) {
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != kMultiplicationSign))
        return u + kCaseDistance;
    return u;
}

// Applies a mapping of Unicode values to a character, in whatever form its
// set stores them. Code-page, control and private sets are left alone: their
// bytes are not Latin-1 letters.
KChar MapCase(KChar ch, uint32_t (*map)(uint32_t)) {
    if (ch.set == KCharSet::Default)
        return KChar(map(ch.code), ch.set);
    if (KCharSet::Kind(ch.set) == 2 && KCharSet::Width(ch.set) == 2) {
        const uint32_t u = KCharSet::DecodeUnicode(ch.code, ch.set);
        return KChar(KCharSet::EncodeUnicode(map(u), ch.set), ch.set);
    }
    return ch;
}

} // namespace

KChar UpperChar(KChar ch) { return MapCase(ch, UpperValue); }

KChar LowerChar(KChar ch) { return MapCase(ch, LowerValue); }

} // namespace quill
