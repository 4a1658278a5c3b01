/*
 * Edits the material record and counts the words of the inline block a command carries. The count
 * follows the flag bits in the same order that KScene3D::WriteCommandWords writes them.
 */
#include "scene/KColor3.h"

void KColor3::clearExtras() {
    translucency = 0;
    textureId = 0;
    envMapId = 0;
    reserved = {};
}

void KColor3::setTranslucent(int16_t percent) {
    // OR-ing 7 into the form field sets all three form bits, so any earlier form becomes the full
    // record; bit 0 (present) is left as it was.
    flags |= kFormFullRecord << kFormShift;
    translucency = percent;
}

int KColor3::blockLength() const {
    if (!isPresent())
        return 0;
    if (form() == kFormTableReference)
        return 2;
    if (form() != kFormFullRecord)
        return 3;
    constexpr int kFullRecordWords = 9;
    constexpr int kCoefficientsPerRow = 4;
    switch (coefficientSet()) {
    case kCoefficientsSingleSet:
        // Full records: single set 9 + 4 = 13 words, per channel 9 + 12 = 21.
        return kFullRecordWords + kCoefficientsPerRow;
    case kCoefficientsPerChannel:
        return kFullRecordWords + 3 * kCoefficientsPerRow;
    default:
        return kFullRecordWords;
    }
}
