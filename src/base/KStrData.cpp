/*
 * Changes to the character count kept beside a KMem block; a read-only view refuses each of them.
 */
#include "base/KStrData.h"

#include <algorithm>

void KStrData::SetCount(int characters) {
    if (IsReadOnly())
        return;
    count_ = std::min(Capacity(), std::max(0, characters));
}

void KStrData::Empty() {
    if (IsReadOnly())
        return;
    SetLength(0);
    count_ = 0;
}
