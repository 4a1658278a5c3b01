/*
 * Tests quill::BlankFields, which splits a line at runs of spaces and tabs and strips the quotes
 * that open and close a field. fieldsOf copies out each field by index after split, so whole
 * results can be compared as vectors.
 */
#include "molecule/BlankFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> fieldsOf(std::string_view line) {
    quill::BlankFields fields;
    fields.split(line);
    std::vector<std::string> result;
    for (size_t i = 0; i < fields.count(); ++i)
        result.emplace_back(fields[i]);
    return result;
}

using Fields = std::vector<std::string>;

TEST(BlankFields, SplitsAtRunsOfBlanksAndUnquotes) {
    EXPECT_EQ(fieldsOf("atom 1 - C"), (Fields{"atom", "1", "-", "C"}));
    EXPECT_EQ(fieldsOf("  atom \t 1   -  C  "), (Fields{"atom", "1", "-", "C"}));
    // A closing quote ends the field even without a blank after it, so 'it''s' gives it and s.
    EXPECT_EQ(fieldsOf("mol 1 \"two words\" 'it''s'"),
              (Fields{"mol", "1", "two words", "it", "s"}));
    EXPECT_EQ(fieldsOf("a \"\" b"), (Fields{"a", "", "b"}));
    EXPECT_EQ(fieldsOf("a \"never closed"), (Fields{"a", "never closed"}));
    // A quote counts only at the start of a field, so a"b stays whole, and c keeps its trailing
    // quote.
    EXPECT_EQ(fieldsOf("a\"b c\""), (Fields{"a\"b", "c\""}));
    EXPECT_EQ(fieldsOf("s\r"), (Fields{"s\r"})); // CR is no blank
    EXPECT_EQ(fieldsOf(""), Fields{});
    EXPECT_EQ(fieldsOf(" \t "), Fields{});
}

// Indexing past the last field gives an empty field rather than failing, even at index 1000.
TEST(BlankFields, MissingFieldsAreEmpty) {
    quill::BlankFields fields;
    fields.split("1 2");
    EXPECT_EQ(fields[1], "2");
    EXPECT_TRUE(fields[2].empty());
    EXPECT_TRUE(fields[1000].empty());
}

} // namespace
