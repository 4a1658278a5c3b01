#pragma once

#include "base/KMem.h"

// A memory block that holds text: KMem plus the number of characters in it.
// Escape sequences and characters of the hidden set (0xFF) are not counted.
class KStrData : public KMem {
public:
    KStrData() = default;

    [[nodiscard]] int Count() const { return count_; }
    // Count = min(Capacity(), max(0, characters)); refused for a view.
    void SetCount(int characters);
    // Length and count 0; the block is kept. Refused for a view.
    void Empty();

protected:
    void SetCountUnchecked(int characters) { count_ = characters; }
    void AddCount(int characters) { count_ += characters; }

private:
    int32_t count_ = 0;
};
