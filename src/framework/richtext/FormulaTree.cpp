#include "framework/richtext/FormulaTree.h"

#include "base/KCharSet.h"
#include "framework/richtext/RunReader.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using Kind = FormulaNode::Kind;

namespace sign {
constexpr uint8_t Superscript = '^';
constexpr uint8_t Subscript = '_';
constexpr uint8_t Fraction = '/';
constexpr uint8_t Product = '.';
} // namespace sign

// Script slots of a Scripts node.
constexpr size_t kBase = 0;
constexpr size_t kSuperscript = 1;
constexpr size_t kSubscript = 2;

FormulaNode leaf(Kind kind, std::span<const uint8_t> bytes = {}, uint8_t set = 0) {
    FormulaNode node;
    node.kind = kind;
    node.bytes = bytes;
    node.set = set;
    return node;
}

FormulaNode row(std::vector<FormulaNode> items = {}) {
    FormulaNode node;
    node.kind = Kind::Row;
    node.children = std::move(items);
    return node;
}

void updateDepth(FormulaNode& node) {
    int deepest = 0;
    for (const FormulaNode& child : node.children)
        deepest = std::max(deepest, child.depth);
    node.depth = deepest + 1;
}

// Makes the item a row, so that every slot of a structure holds a row.
FormulaNode asRow(FormulaNode item) {
    if (item.kind == Kind::Row)
        return item;
    std::vector<FormulaNode> items;
    items.push_back(std::move(item));
    FormulaNode result = row(std::move(items));
    updateDepth(result);
    return result;
}

class FormulaReader {
public:
    explicit FormulaReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    FormulaNode ReadRow(int groupDepth) {
        FormulaNode result = row();
        while (SkipEscapes()) {
            if (set_ != rich_set::Formula) {
                result.children.push_back(TextRun());
                continue;
            }
            const uint8_t byte = bytes_[position_];
            if (byte == rich_byte::GroupCloser) {
                ++position_;
                break;
            }
            if (byte == sign::Superscript || byte == sign::Subscript) {
                ++position_;
                AttachScript(result.children, byte == sign::Superscript ? kSuperscript : kSubscript,
                             ReadItem(groupDepth));
                continue;
            }
            if (byte == sign::Fraction) {
                ++position_;
                AttachFraction(result.children, ReadItem(groupDepth));
                continue;
            }
            if (std::optional<FormulaNode> item = ReadItem(groupDepth))
                result.children.push_back(std::move(*item));
        }
        updateDepth(result);
        return result;
    }

private:
    // Moves past escapes, following the set; false at the end (or a cut
    // escape, which ends the text).
    bool SkipEscapes() {
        while (position_ < bytes_.size() && bytes_[position_] == rich_byte::Escape) {
            if (position_ + rich_byte::kEscapeLength > bytes_.size()) {
                position_ = bytes_.size();
                return false;
            }
            set_ = bytes_[position_ + 1];
            position_ += rich_byte::kEscapeLength;
        }
        return position_ < bytes_.size();
    }

    // Text of another set up to the next escape.
    FormulaNode TextRun() {
        const auto end =
            std::find(bytes_.begin() + ptrdiff_t(position_), bytes_.end(), rich_byte::Escape);
        const size_t stop = size_t(end - bytes_.begin());
        FormulaNode node = leaf(Kind::Text, bytes_.subspan(position_, stop - position_), set_);
        position_ = stop;
        return node;
    }

    // One item: a group, a sign, the product dot or one character of text;
    // nothing at a structure sign, a closer or the end.
    std::optional<FormulaNode> ReadItem(int groupDepth) {
        if (!SkipEscapes())
            return std::nullopt;
        if (set_ != rich_set::Formula) {
            const size_t width = size_t(KCharSet::Width(set_));
            const size_t length = std::min(width, bytes_.size() - position_);
            FormulaNode node = leaf(Kind::Text, bytes_.subspan(position_, length), set_);
            position_ += length;
            return node;
        }
        const uint8_t byte = bytes_[position_];
        switch (byte) {
        case rich_byte::GroupCloser:
        case sign::Superscript:
        case sign::Subscript:
        case sign::Fraction:
            return std::nullopt;
        case rich_byte::GroupOpener: {
            ++position_;
            FormulaNode group = ReadGroup(groupDepth + 1);
            if (group.children.empty())
                return std::nullopt;
            return group;
        }
        case sign::Product:
            ++position_;
            return leaf(Kind::Product);
        default:
            ++position_;
            return leaf(Kind::Sign, bytes_.subspan(position_ - 1, 1), rich_set::Formula);
        }
    }

    // A nested group, read after its opener; too deep a group is passed
    // over to its closer and left out.
    FormulaNode ReadGroup(int groupDepth) {
        if (groupDepth <= kMaxFormulaDepth)
            return ReadRow(groupDepth);
        SkipToCloser();
        return row();
    }

    void SkipToCloser() {
        int depth = 1;
        while (SkipEscapes()) {
            const uint8_t byte = bytes_[position_++];
            if (set_ != rich_set::Formula)
                continue;
            if (byte == rich_byte::GroupOpener)
                ++depth;
            else if (byte == rich_byte::GroupCloser && --depth == 0)
                return;
        }
    }

    // Takes the item before a structure sign as its first part, unless
    // that would build deeper than the limit (it then starts empty).
    static FormulaNode TakeLast(std::vector<FormulaNode>& items, int extraDepth) {
        if (items.empty() || items.back().depth + extraDepth > kMaxFormulaDepth)
            return row();
        FormulaNode last = std::move(items.back());
        items.pop_back();
        return asRow(std::move(last));
    }

    static void AttachScript(std::vector<FormulaNode>& items, size_t slot,
                             std::optional<FormulaNode> script) {
        FormulaNode content = script ? asRow(std::move(*script)) : row();
        // A script node whose slot is free takes the script; otherwise a
        // new one is built on the item before (scripts never nest by base).
        if (!items.empty() && items.back().kind == Kind::Scripts &&
            items.back().children[slot].children.empty()) {
            FormulaNode& scripts = items.back();
            scripts.children[slot] = std::move(content);
            updateDepth(scripts);
            return;
        }
        FormulaNode scripts;
        scripts.kind = Kind::Scripts;
        const bool baseIsScripts = !items.empty() && items.back().kind == Kind::Scripts;
        scripts.children.push_back(baseIsScripts ? row() : TakeLast(items, 2));
        scripts.children.push_back(row());
        scripts.children.push_back(row());
        scripts.children[slot] = std::move(content);
        updateDepth(scripts);
        items.push_back(std::move(scripts));
    }

    static void AttachFraction(std::vector<FormulaNode>& items,
                               std::optional<FormulaNode> denominator) {
        FormulaNode fraction;
        fraction.kind = Kind::Fraction;
        fraction.children.push_back(TakeLast(items, 2));
        fraction.children.push_back(denominator ? asRow(std::move(*denominator)) : row());
        updateDepth(fraction);
        items.push_back(std::move(fraction));
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
    uint8_t set_ = rich_set::Formula;
};

} // namespace

FormulaNode ReadFormula(std::span<const uint8_t> group) {
    return FormulaReader(group).ReadRow(1);
}
