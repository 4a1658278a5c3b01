#include "framework/richtext/RunReader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quill::test {
namespace {

// Text made of its parts, one after the other.
std::string join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

// Each run as "set:bytes", the bytes as they are.
std::vector<std::string> runsOf(const std::string& bytes, uint8_t openingSet = 0x20) {
    RunReader reader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                     openingSet);
    std::vector<std::string> runs;
    while (const std::optional<TextRun> run = reader.Next()) {
        char set[8];
        std::snprintf(set, sizeof set, "%02X:", unsigned(run->set));
        std::string text(set);
        text.append(run->bytes.begin(), run->bytes.end());
        runs.push_back(text);
    }
    return runs;
}

using Runs = std::vector<std::string>;

// Escapes as the strings hold them: 0x1B, new set, previous set.
std::string escape(uint8_t to, uint8_t from) {
    return {char(0x1B), char(to), char(from)};
}

const std::string kOpen(1, char(0x0F));
const std::string kClose(1, char(0x0E));

TEST(RunReaderTest, RunsReachTheNextEscape) {
    const std::string text = join({"ab", escape(0xFF, 0x20), "b+", escape(0x20, 0xFF), "cd"});
    EXPECT_EQ(runsOf(text), (Runs{"20:ab", "FF:b+", "20:cd"}));
    EXPECT_EQ(runsOf("xy", 0x24), (Runs{"24:xy"})) << "the opening set";
    EXPECT_TRUE(runsOf("").empty());
}

TEST(RunReaderTest, FormulaGroupsNestAndFollowEachOther) {
    const std::string formula = join({escape(0xFE, 0x20), kOpen, "a", kOpen, "b", kClose, kClose,
                                      kOpen, "c", kClose, escape(0x20, 0xFE), "z"});
    EXPECT_EQ(runsOf(formula), (Runs{join({"FE:a", kOpen, "b", kClose}), "FE:c", "20:z"}));
    // Openers and closers count only in the formula set.
    const std::string mixed =
        join({escape(0xFE, 0x20), kOpen, escape(0x20, 0xFE), kClose, escape(0xFE, 0x20), kClose});
    EXPECT_EQ(runsOf(mixed), (Runs{join({"FE:", escape(0x20, 0xFE), kClose, escape(0xFE, 0x20)})}));
}

TEST(RunReaderTest, WhereTheTextEnds) {
    // A group without its closer: nothing from there on.
    EXPECT_EQ(runsOf(join({"a", escape(0xFE, 0x20), kOpen, "b"})), (Runs{"20:a"}));
    // Any other byte after a formula group.
    EXPECT_EQ(runsOf(join({escape(0xFE, 0x20), kOpen, "b", kClose, "x", escape(0x20, 0xFE), "y"})),
              (Runs{"FE:b"}));
    // A cut escape.
    EXPECT_EQ(runsOf(join({"ab", std::string(1, char(0x1B)), "\x24"})), (Runs{"20:ab"}));
    // An empty group that does not stand before an escape.
    EXPECT_TRUE(runsOf(join({escape(0xFE, 0x20), kOpen, kClose, kOpen, "b", kClose})).empty());
    // Empty runs before escapes are passed over.
    EXPECT_EQ(runsOf(join({escape(0x24, 0x20), escape(0x20, 0x24), "a"})), (Runs{"20:a"}));
}

TEST(RunReaderTest, OnlyTheFirstRunIsFirst) {
    const std::string text = join({"ab", escape(0x24, 0x20), "cd"});
    RunReader reader(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 0x20);
    EXPECT_TRUE(reader.Next()->isFirst);
    EXPECT_FALSE(reader.Next()->isFirst);
    EXPECT_FALSE(reader.Next().has_value());
    EXPECT_FALSE(reader.Next().has_value()) << "an ended reader stays ended";
}

TEST(RunReaderTest, AnyBytesAreSafe) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.push_back(char((i * 7919 + i / 13) & 0xFF));
    for (size_t length = 0; length < 64; ++length)
        for (uint8_t set : {0x20, 0xFE, 0xFF})
            runsOf(bytes.substr(length * 17, length), set);
    runsOf(bytes, 0xFE);
}

} // namespace
} // namespace quill::test
