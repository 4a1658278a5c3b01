/*
 * Tests of KLList, a list of pointers, and of KListCursor. List positions run from 1, and null
 * items are added only with KNullItems::Allow. In ascending order, AddOrdered sorts the items by
 * address. Cursors either stop at the ends of the list or wrap round once or endlessly. The
 * fixture keeps six ints so that contents() can read the pointed-to values back through the
 * untyped KListNode chain. An owning KList deletes its items when they are removed or when the
 * list is destroyed, unless KRelease::Keep is given.
 */
#include "base/KList.h"
#include "base/KListCursor.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Follows next links from Head and casts each void item back to int, so every item must point to
// an int.
std::vector<int> contents(const KListClass& list) {
    std::vector<int> values;
    for (const KListNode* node = list.Head(); node; node = node->next)
        values.push_back(*static_cast<int*>(node->item));
    return values;
}

class KListTest : public testing::Test {
protected:
    // The array is contiguous, so higher indices also have higher addresses, which lets ascending
    // order be checked through the values.
    std::array<int, 6> values{0, 1, 2, 3, 4, 5};
    KLList<int*> list;

    // Appends &values[1] to &values[n], so position i holds &values[i].
    void fill(int n) {
        for (int i = 1; i <= n; ++i)
            list.AddTail(&values[i]);
    }
};

TEST_F(KListTest, InsertAtPastTheEndAppendsAndAtOneBecomesTheHead) {
    fill(2);
    // Count() + 1 is one past the end and appends, while position 1 goes in front of the old head.
    list.InsertAt(list.Count() + 1, &values[3]);
    list.InsertAt(1, &values[0]);
    EXPECT_EQ(contents(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.IndexOf(&values[3]), 4);
    EXPECT_EQ(list.At(4), &values[3]);
}

TEST_F(KListTest, NullItemsAreRefusedUnlessAllowed) {
    EXPECT_EQ(list.AddTail(nullptr), nullptr);
    EXPECT_NE(list.AddTail(nullptr, KNullItems::Allow), nullptr);
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(KListTest, AddOrderedAscendingKeepsRisingAddressesAndPutsEqualsBehind) {
    list.SetOrder(KListOrder::Ascending);
    for (int i : {3, 1, 4, 1, 5, 2})
        list.AddOrdered(&values[i]);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list.Head()->item, &values[1]);
}

TEST_F(KListTest, RemovingTheOnlyNodeEmptiesTheList) {
    fill(1);
    EXPECT_TRUE(list.RemoveAt(1));
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.RemoveAt(1));
}

TEST_F(KListTest, FindNodeFromEitherEndAndMoveToTail) {
    fill(5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(list.GetNode(i)->item, &values[i]);
    // 0 and Count() + 1 fall outside positions 1 to 5 and give null.
    EXPECT_EQ(list.GetNode(0), nullptr);
    EXPECT_EQ(list.GetNode(6), nullptr);
    // MoveToTail finds the node by its item, not by its position.
    list.MoveToTail(&values[2]);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 3, 4, 5, 2}));
}

TEST_F(KListTest, CursorOnceRoundFromTheMiddleVisitsEveryElementOnce) {
    fill(5);
    KListCursor cursor(list, KCursorWrap::OnceRound);
    // OnceRound starts at the third item, wraps from the tail to the head and stops before the
    // third item comes round again.
    std::vector<int> visited{*static_cast<int*>(cursor.SeekTo(3))};
    while (void* item = cursor.Next())
        visited.push_back(*static_cast<int*>(item));
    EXPECT_EQ(visited, (std::vector<int>{3, 4, 5, 1, 2}));
    EXPECT_EQ(cursor.Position(), KCursorPosition::PastEnd);
}

TEST_F(KListTest, CursorStopsAtTheEndsAndStepsBackFromPastTheEnd) {
    fill(2);
    KListCursor cursor(list);
    EXPECT_EQ(cursor.Next(), &values[1]); // from before the start: First
    EXPECT_EQ(cursor.Next(), &values[2]);
    EXPECT_EQ(cursor.Next(), nullptr);
    EXPECT_EQ(cursor.Next(), nullptr); // past the end stays
    // Stepping back from past the end returns the tail.
    EXPECT_EQ(cursor.Prev(), &values[2]);
    EXPECT_EQ(cursor.Prev(), &values[1]);
    EXPECT_EQ(cursor.Prev(), nullptr);
    EXPECT_EQ(cursor.Position(), KCursorPosition::BeforeStart);
}

TEST_F(KListTest, CursorEndlessWrapKeepsGoing) {
    fill(2);
    KListCursor cursor(list, KCursorWrap::Endless);
    cursor.First();
    std::vector<void*> seen;
    for (int i = 0; i < 5; ++i)
        seen.push_back(cursor.Next());
    EXPECT_EQ(seen, (std::vector<void*>{&values[2], &values[1], &values[2], &values[1], &values[2]}));
}

TEST(KList, OwningListDeletesOnRemoveAndOnDestruction) {
    // Counts the live Items, which shows which removals delete them.
    static int alive = 0;
    struct Item {
        Item() { ++alive; }
        ~Item() { --alive; }
    };
    {
        KList<Item> list;
        for (int i = 0; i < 4; ++i)
            list.AddTail(new Item);
        KListCursor cursor(list);
        cursor.SeekTo(2);
        // After the second item is deleted, the cursor still reports index 2.
        cursor.RemoveCurrent();
        EXPECT_EQ(cursor.Index(), 2);
        EXPECT_EQ(list.Count(), 3);
        EXPECT_EQ(alive, 3);
        std::unique_ptr<Item> kept(list.At(1));
        // Keep detaches the item without deleting it, so the unique_ptr frees it at the end of the
        // scope and the list's destructor deletes the other two.
        list.RemoveAt(1, KRelease::Keep);
        EXPECT_EQ(alive, 3); // kept: the caller owns it now
    }
    EXPECT_EQ(alive, 0);
}

} // namespace
