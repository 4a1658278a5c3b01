/*
 * Checks the process-wide element table. atomicNumberOf turns packed element symbols into table
 * slots, and lookupAtomProperty reads the property stored at a slot. The first suite runs one case
 * per symbol. The second fills a couple of slots, reads them back and empties the table in
 * TearDown, so later tests see it as they found it.
 */
#include "molecule/ElementTable.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Packs a two-letter symbol into one int with the first letter in the high byte, so code('F','E')
// is 0x4645; a single letter is just its character value, as 'H' is 72.
constexpr int32_t code(char first, char second) {
    return (int32_t(first) << 8) | second;
}

struct SymbolCase {
    int32_t elementCode;
    int slot;
};

// gtest calls this to name a failing parameter, so the symbol shows in hex, e.g. "code 0x4645 ->
// 26".
void PrintTo(const SymbolCase& symbol, std::ostream* out) {
    *out << "code 0x" << std::hex << symbol.elementCode << std::dec << " -> " << symbol.slot;
}

class AtomicNumberOf : public testing::TestWithParam<SymbolCase> {};

TEST_P(AtomicNumberOf, MapsUpperCaseSymbolsAndFallsBackToTheDefault) {
    // Unknown, lower-case or malformed symbols all land on slot 200, while the code('L','P') case
    // shows a separate slot, 201.
    EXPECT_EQ(atomicNumberOf(GetParam().elementCode), GetParam().slot);
}

INSTANTIATE_TEST_SUITE_P(
    ElementTable, AtomicNumberOf,
    testing::Values(SymbolCase{'H', 1}, SymbolCase{code('H', 'E'), 2}, SymbolCase{'C', 6},
                    SymbolCase{code('C', 'A'), 20}, SymbolCase{code('F', 'E'), 26},
                    SymbolCase{'U', 92}, SymbolCase{code('R', 'F'), 104},
                    SymbolCase{code('R', 'G'), 111}, SymbolCase{code('L', 'P'), 201},
                    SymbolCase{0, 200},                // no element known
                    SymbolCase{code('F', 'e'), 200},   // lower case does not match
                    SymbolCase{code('1', 'H'), 200},   // old-style hydrogen name
                    SymbolCase{code('X', 'X'), 200}, SymbolCase{'J', 200}));

// The table is process-wide: leave it as it was found.
class ElementTableLookup : public testing::Test {
protected:
    // RemoveAll runs even when an ASSERT stops the test midway, so a half-filled table never
    // carries over.
    void TearDown() override { elementTable().RemoveAll(); }
};

TEST_F(ElementTableLookup, ReadsFilledSlotsAndGivesZeroForEmptyOnes) {
    KArray<KAtomProperty>& table = elementTable();
    ASSERT_TRUE(table.Init(quill::elements::kElementTableSize));
    const KAtomProperty carbon{0, 0x909090, 170.0f};
    ASSERT_TRUE(table.Set(6, &carbon));
    ASSERT_TRUE(table.Set(quill::elements::kDefaultSlot, &quill::elements::kBuiltInDefault));

    EXPECT_EQ(lookupAtomProperty(6).colour, 0x909090u);
    EXPECT_EQ(lookupAtomProperty(6).radius, 170.0f);
    // Slot 200 holds kBuiltInDefault here, the same slot atomicNumberOf gives unknown symbols.
    EXPECT_EQ(lookupAtomProperty(200).radius, 200.0f);
    EXPECT_EQ(lookupAtomProperty(200).tag, 0x2D2D);
    // Unset slots and the index -1 all read back with zero colour and radius instead of failing.
    for (int index : {0, 7, 150, 210, 211, -1}) {
        const KAtomProperty empty = lookupAtomProperty(index);
        EXPECT_EQ(empty.colour, 0u);
        EXPECT_EQ(empty.radius, 0.0f);
    }
}

} // namespace
