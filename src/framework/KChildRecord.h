#pragma once

#include "base/KList.h"
#include "base/KStr.h"

#include <cstdint>
#include <vector>

class KWin0;

// What a window with children keeps about them: the children in creation
// order (the order of layout), the tab order, the flag that ends its modal
// run and the current place in the tab order.
struct KChildRecord {
    // Borrowed: a child object belongs to whoever made it (usually as a
    // member of its parent's object); it leaves this list when it goes.
    KLList<KWin0*> children;
    // Child ids separated by commas, e.g. "3,1,2".
    KStr tabOrder;
    // Set to end the window's modal run.
    uint8_t exitFlag = 0;
    // 1 <= tabPosition <= number of ids; 0 before the first move.
    int tabPosition = 0;

    // The ids of the tab order, in order; text that is not a number is skipped.
    [[nodiscard]] std::vector<int> TabIds() const;
    // The 1-based place of a child id in the tab order, or 0.
    [[nodiscard]] int TabPositionOf(int id) const;
};
