/*
 * Tests KArray, which stores elements in slots numbered from 1. Get returns null for slot 0, for
 * slots past the capacity and for slots that were never filled. Capacity grows in steps, 10 by
 * default, and elements keep their addresses as it grows. Set either creates an element or copies
 * one into a slot, and destroying the array deletes every element it holds.
 */
#include "base/KArray.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts live instances through its constructors and destructor, so a test can see how many
// elements the array made and check that all of them are gone afterwards.
struct Counted {
    static inline int alive = 0;
    std::string text;
    Counted() { ++alive; }
    Counted(const Counted& other) : text(other.text) { ++alive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
};

TEST(KArray, FirstAddGrowsByTheStep) {
    KArray<std::string> array;
    const std::string hello = "hello";
    ASSERT_TRUE(array.Add(&hello));
    EXPECT_EQ(array.Capacity(), 10);
    EXPECT_EQ(array.Count(), 1);
    EXPECT_EQ(*array.Get(1), "hello");
}

TEST(KArray, GetOutsideCapacityOrOnAnEmptySlotIsNull) {
    KArray<std::string> array;
    array.Add(std::string("a"));
    EXPECT_EQ(array.Get(0), nullptr);
    EXPECT_EQ(array.Get(array.Capacity() + 1), nullptr);
    EXPECT_EQ(array.Get(array.Count() + 1), nullptr);
    EXPECT_FALSE(array.Set(array.Capacity() + 1));
}

// With a step of 0, Grow(-1) and Add both fail, but an explicit positive Grow still sets the
// capacity.
TEST(KArray, GrowWithoutAStepChangesNothing) {
    KArray<int> array;
    array.SetGrowStep(0);
    EXPECT_FALSE(array.Grow(-1));
    EXPECT_FALSE(array.Add(1));
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array.Count(), 0);
    EXPECT_TRUE(array.Grow(3));
    EXPECT_EQ(array.Capacity(), 3);
}

// Twenty-six elements with a step of 10 give a capacity of 30, and Get(1) still returns the
// pointer that AddNew handed out first.
TEST(KArray, ElementsKeepTheirAddressAcrossGrowth) {
    KArray<std::string> array;
    std::string* first = array.AddNew();
    *first = "first";
    for (int i = 0; i < 25; ++i)
        array.AddNew();
    EXPECT_EQ(array.Capacity(), 30);
    EXPECT_EQ(array.Get(1), first);
    EXPECT_EQ(*array.Get(1), "first");
}

// Two Sets plus the local source give three live objects. Count stays 0 because Set fills slots
// without counting them as added.
TEST(KArray, SetCreatesThenCopiesAndDestructionDeletesEveryElement) {
    {
        KArray<Counted> array;
        ASSERT_TRUE(array.Init(5));
        Counted source;
        source.text = "x";
        EXPECT_TRUE(array.Set(4, &source));
        EXPECT_EQ(array.Get(4)->text, "x");
        EXPECT_TRUE(array.Set(2));
        EXPECT_EQ(array.Count(), 0);
        EXPECT_EQ(Counted::alive, 3);
    }
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
