/*
 * Tests of KLArray, an array indexed from 1 whose capacity grows in steps of ten elements. Add and
 * Grow keep the stored values as the array grows. Data reaches any slot up to the capacity, while
 * Get reaches only slots up to the count. Clear empties the array but keeps its block, RemoveAll
 * frees the block, and a Grow that cannot be met leaves the array as it was.
 */
#include "base/KLArray.h"

#include <gtest/gtest.h>

namespace {

TEST(KLArray, GrowWithinFreeRoomKeepsTheBlock) {
    KLArray<int> array;
    for (int i = 1; i <= 7; ++i)
        array.Add(i);
    // Seven Adds fit in the first step of ten slots.
    ASSERT_EQ(array.Capacity(), 10);
    int* block = array.Data(1);
    // With 7 elements in 10 slots, three more still fit, so the block stays at the same address.
    EXPECT_TRUE(array.Grow(3));
    EXPECT_EQ(array.Data(1), block);
    EXPECT_EQ(array.Capacity(), 10);
    // Four more no longer fit, so the capacity rises to 14 and element 7 survives the move.
    EXPECT_TRUE(array.Grow(4));
    EXPECT_EQ(array.Capacity(), 14);
    EXPECT_EQ(*array.Get(7), 7);
}

TEST(KLArray, AddGrowsByTheStepAndKeepsValues) {
    KLArray<int> array;
    for (int i = 1; i <= 21; ++i)
        ASSERT_TRUE(array.Add(i * 2));
    EXPECT_EQ(array.Count(), 21);
    // Twenty-one elements take three steps of ten, so the block is 30 ints.
    EXPECT_EQ(array.Capacity(), 30);
    EXPECT_EQ(array.BlockSize(), 30 * sizeof(int));
    for (int i = 1; i <= 21; ++i)
        EXPECT_EQ(*array.Get(i), i * 2);
}

TEST(KLArray, IndicesOutsideTheArrayGiveNull) {
    KLArray<int> array;
    EXPECT_EQ(array.Data(1), nullptr);
    ASSERT_TRUE(array.Init(4));
    EXPECT_NE(array.Data(4), nullptr);
    // Indices run from 1, so 0 lies outside the array, as does 5 with a capacity of 4.
    EXPECT_EQ(array.Data(0), nullptr);
    EXPECT_EQ(array.Data(5), nullptr);
    EXPECT_EQ(array.Get(1), nullptr); // within capacity, beyond count
    EXPECT_EQ(*array.Data(1), 0);     // elements start value-initialised
}

TEST(KLArray, ClearKeepsTheBlockAndRemoveAllFreesIt) {
    KLArray<double> array;
    array.Add(1.5);
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 10);
    array.RemoveAll();
    EXPECT_EQ(array.Capacity(), 0);
    EXPECT_EQ(array.Data(1), nullptr);
}

TEST(KLArray, AnImpossibleInitFailsWithoutChangingTheArray) {
    KLArray<double> array;
    array.Add(2.0);
    // INT32_MAX elements cannot be allocated, so Grow fails and the old block and value stay.
    EXPECT_FALSE(array.Grow(INT32_MAX));
    EXPECT_EQ(*array.Get(1), 2.0);
}

} // namespace
