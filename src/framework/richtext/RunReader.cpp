/*
 * Turns encoded text into runs one call at a time. Next cuts a run at the cursor by the current
 * set, and Continue reads the byte after it to switch the set on an escape, stay for another
 * formula group, or end the text. The cursor, set and ended flag persist between calls, so once
 * the text has ended every later call returns nothing.
 */
#include "framework/richtext/RunReader.h"

#include <algorithm>
#include <utility>

// Empty runs loop instead of returning, and isFirst_ is cleared only when a run is returned, so
// the first non-empty run is the one marked first.
std::optional<TextRun> RunReader::Next() {
    while (!ended_ && position_ < bytes_.size()) {
        TextRun run;
        run.set = set_;
        if (set_ == rich_set::Formula && bytes_[position_] == rich_byte::Escape) {
            // No group at all before the next set: an empty run.
        } else if (set_ == rich_set::Formula) {
            // The byte at the cursor is taken as the opener whatever its value. For opener, x,
            // closer, opener, y, closer, the first call returns x with the cursor at 3, where
            // Continue finds another opener and keeps the set.
            const size_t opener = position_;
            const std::optional<size_t> closer = GroupCloserAfter(opener);
            if (!closer) {
                ended_ = true; // a group without its closer is an empty run at the end
                break;
            }
            run.bytes = bytes_.subspan(opener + 1, *closer - opener - 1);
            position_ = *closer + 1;
        } else {
            const auto escape =
                std::find(bytes_.begin() + ptrdiff_t(position_), bytes_.end(), rich_byte::Escape);
            const size_t end = size_t(escape - bytes_.begin());
            run.bytes = bytes_.subspan(position_, end - position_);
            position_ = end;
        }
        const bool isEmpty = run.bytes.empty();
        Continue(isEmpty);
        if (!isEmpty) {
            run.isFirst = std::exchange(isFirst_, false);
            return run;
        }
    }
    ended_ = true;
    return std::nullopt;
}

std::optional<size_t> RunReader::GroupCloserAfter(size_t opener) const {
    // Openers and closers count only in the formula set; other sets inside
    // the group are passed over escape by escape.
    uint8_t set = rich_set::Formula;
    int depth = 1;
    size_t position = opener + 1;
    while (position < bytes_.size()) {
        const uint8_t byte = bytes_[position];
        if (byte == rich_byte::Escape) {
            // A cut escape inside the group means the group has no closer.
            if (position + rich_byte::kEscapeLength > bytes_.size())
                return std::nullopt;
            set = bytes_[position + 1];
            position += rich_byte::kEscapeLength;
            continue;
        }
        if (set == rich_set::Formula) {
            if (byte == rich_byte::GroupOpener)
                ++depth;
            else if (byte == rich_byte::GroupCloser && --depth == 0)
                return position;
        }
        ++position;
    }
    return std::nullopt;
}

void RunReader::Continue(bool runWasEmpty) {
    if (position_ >= bytes_.size()) {
        ended_ = true;
        return;
    }
    const uint8_t next = bytes_[position_];
    if (next == rich_byte::Escape) {
        if (position_ + rich_byte::kEscapeLength > bytes_.size()) {
            ended_ = true;
            return;
        }
        set_ = bytes_[position_ + 1];
        position_ += rich_byte::kEscapeLength;
        return;
    }
    // An empty run with no escape after it ends the text, so an empty group followed by more
    // groups stops the walk there.
    if (runWasEmpty) {
        ended_ = true;
        return;
    }
    if (set_ == rich_set::Formula && next == rich_byte::GroupOpener)
        return; // another group of the same run
    ended_ = true;
}
