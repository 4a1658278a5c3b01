/*
 * Orders and equates strings by their decoded characters, not their bytes. CompareBytes walks both
 * strings with a reader and can lower each character first, and Compare adds a byte-equality
 * shortcut for the case-sensitive path. Equal, CompareText and the operators all come down to
 * Compare.
 */
#include "base/KStrCompare.h"

#include "base/CharCase.h"
#include "base/CharReader.h"

namespace {

int CompareBytes(const uint8_t* a, int lengthA, const uint8_t* b, int lengthB, KCase letterCase) {
    quill::CharReader readerA(a, lengthA);
    quill::CharReader readerB(b, lengthB);
    KChar charA;
    KChar charB;
    for (;;) {
        const bool moreA = readerA.Next(charA);
        const bool moreB = readerB.Next(charB);
        // When either reader runs out, the one that still has characters is greater, and both
        // ending means equal: "ab" against "abc" gives -1.
        if (!moreA || !moreB)
            return moreA ? 1 : moreB ? -1 : 0;
        if (letterCase == KCase::Ignore) {
            charA = quill::LowerChar(charA);
            charB = quill::LowerChar(charB);
        }
        if (charA != charB)
            return charA < charB ? -1 : 1;
    }
}

} // namespace

int Compare(const KStr& a, const KStr& b, KCase letterCase) {
    // Identical bytes mean identical characters, so decoding is skipped; bytes that differ can
    // still decode to equal characters, so they go through the loop.
    if (letterCase == KCase::Sensitive && a.Bytes() == b.Bytes())
        return 0;
    return CompareBytes(a.Data(), a.Length(), b.Data(), b.Length(), letterCase);
}

bool Equal(const KStr& a, const KStr& b) { return Compare(a, b) == 0; }

int CompareText(const KStr& a, const char* text) { return Compare(a, KStr::View(text)); }

bool operator==(const KStr& a, const KStr& b) { return Equal(a, b); }

std::strong_ordering operator<=>(const KStr& a, const KStr& b) {
    const int order = Compare(a, b);
    return order < 0 ? std::strong_ordering::less
                     : order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

bool operator==(const KStr& a, const char* text) { return CompareText(a, text) == 0; }
