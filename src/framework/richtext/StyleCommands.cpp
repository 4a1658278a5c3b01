/*
 * Applies one run of style commands to a style record and a set of colours. ReadStyleCommands
 * makes a CommandReader for the run; its Read loop takes one letter at a time, hands it to the
 * reader for that command, and skips the bytes that reader reports as used. Commands change the
 * style and colours in place as they are read, so a later command in the run overrides an earlier
 * one.
 */
#include "framework/richtext/StyleCommands.h"

#include "framework/richtext/TextStyle.h"

#include <optional>
#include <string_view>

namespace {

namespace command {
constexpr uint8_t Reset = '0';
constexpr uint8_t TextColour = 'C';
constexpr uint8_t BackgroundColour = 'B';
constexpr uint8_t BackgroundMode = 'T';
constexpr uint8_t Face = 'F';
constexpr uint8_t Height = 'H';
constexpr uint8_t HeightInPoints = 'h';
constexpr uint8_t Set = '+';
constexpr uint8_t Clear = '-';
} // namespace command

// Arguments of "T".
constexpr uint8_t kTransparent = 'T';
constexpr uint8_t kOpaque = 'O';

// Colour arguments: a marker and RRGGBB, or an index of two digits.
constexpr uint8_t kHexColourMarker = '#';
constexpr uint8_t kHexColourMarkerAlternative = '@';
constexpr int kHexColourDigits = 6;
constexpr int kIndexDigits = 2;
constexpr int kHeightDigits = 3;

// Face arguments: a name in brackets, or a letter naming a common face.
constexpr uint8_t kNameOpeners[] = {'<', '['};
constexpr uint8_t kNameClosers[] = {'>', ']'};

struct FaceLetter {
    uint8_t letter;
    std::string_view face;
};
constexpr FaceLetter kFaceLetters[] = {
    {'A', "Arial"},           {'C', "Courier New"}, {'S', "Symbol"},
    {'T', "Times New Roman"}, {'W', "Wingdings"},
};

struct FlagLetter {
    uint8_t letter;
    uint8_t flag;
};
constexpr FlagLetter kFlagLetters[] = {
    {'u', text_style::Underline}, {'b', text_style::Bold},           {'i', text_style::Italic},
    {'e', text_style::Engraved},  {'P', text_style::FallbackItalic},
};

// A digit's value: hex digits of either case, any other byte 0.
int digitValue(uint8_t byte) {
    // Any byte that is not a hex digit counts as 0, so a malformed argument still yields a number:
    // "1G" in base 16 reads as 16.
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    return 0;
}

int readNumber(std::span<const uint8_t> digits, int base) {
    int value = 0;
    for (uint8_t digit : digits)
        value = value * base + digitValue(digit);
    return value;
}

bool isOneOf(uint8_t byte, std::span<const uint8_t> bytes) {
    for (uint8_t candidate : bytes)
        if (byte == candidate)
            return true;
    return false;
}

// Walks one command run. Each reader of an argument starts at the byte
// after its letter and returns how many bytes it consumed.
class CommandReader {
public:
    CommandReader(std::span<const uint8_t> run, TextStyle& style, TextColours& colours,
                  int startHeight)
        : run_(run), style_(style), colours_(colours), startHeight_(startHeight) {}

    void Read() {
        size_t position = 0;
        while (position < run_.size()) {
            const uint8_t letter = run_[position++];
            // Stopping here also guarantees that every argument reader below finds at least one
            // byte at position.
            if (needsArgument(letter) && position == run_.size())
                return;
            position += ReadCommand(letter, position);
        }
    }

private:
    static bool needsArgument(uint8_t letter) {
        return letter == command::TextColour || letter == command::BackgroundColour ||
               letter == command::BackgroundMode || letter == command::Face ||
               letter == command::Height || letter == command::HeightInPoints;
    }

    [[nodiscard]] std::span<const uint8_t> Rest(size_t position) const {
        return run_.subspan(position);
    }

    size_t ReadCommand(uint8_t letter, size_t position) {
        switch (letter) {
        case command::Reset:
            ResetAll();
            return 0;
        case command::TextColour:
            return ReadColour(position, colours_.text);
        case command::BackgroundColour:
            return ReadColour(position, colours_.background);
        case command::BackgroundMode:
            // The mode letter is always consumed, even when it is neither T nor O.
            ReadBackgroundMode(run_[position]);
            return 1;
        case command::Face:
            return ReadFace(position);
        case command::Height:
        case command::HeightInPoints:
            return ReadHeight(letter, position);
        default:
            return ReadFlag(letter, position);
        }
    }

    void ResetAll() {
        colours_ = TextColours{};
        style_.Reset();
    }

    size_t ReadColour(size_t position, uint32_t& colour) const {
        const std::span<const uint8_t> rest = Rest(position);
        // "#FF8000" gives red 255, green 128 and blue 0, stored as 0x0080FF with red in the low
        // byte, the same order as StandardColors. A marker with fewer than six bytes after it
        // consumes nothing.
        if (rest[0] == kHexColourMarker || rest[0] == kHexColourMarkerAlternative) {
            if (rest.size() < 1 + kHexColourDigits)
                return 0;
            const int red = readNumber(rest.subspan(1, 2), 16);
            const int green = readNumber(rest.subspan(3, 2), 16);
            const int blue = readNumber(rest.subspan(5, 2), 16);
            colour = uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
            return 1 + kHexColourDigits;
        }
        if (rest.size() < kIndexDigits)
            return 0;
        // The index digits are hex, so "0C" picks entry 12 (0xFF0000), while "10" is 16 and is
        // rejected; its bytes are then read as letters, so "C10" passes over 1 and resets at 0.
        const int index = readNumber(rest.first(kIndexDigits), 16);
        if (index >= int(StandardColors.size()))
            return 0;
        colour = StandardColors[size_t(index)];
        return kIndexDigits;
    }

    void ReadBackgroundMode(uint8_t argument) {
        if (argument == kTransparent)
            colours_.backgroundMode = quill::BackgroundMode::Transparent;
        else if (argument == kOpaque)
            colours_.backgroundMode = quill::BackgroundMode::Opaque;
    }

    size_t ReadFace(size_t position) {
        // The name is cleared before the argument is checked, so an F followed by an unknown
        // letter leaves an empty name and that letter is read as a command.
        style_.faceName.Empty();
        const std::span<const uint8_t> rest = Rest(position);
        if (isOneOf(rest[0], kNameOpeners)) {
            size_t end = 1;
            // Either closer ends either opener's name. For "<Courier New>H014" the closer is at
            // 12, the name is bytes 1 to 11 and 13 bytes are consumed; with no closer the name
            // runs to the end and all of it is consumed.
            while (end < rest.size() && !isOneOf(rest[end], kNameClosers))
                ++end;
            const std::span<const uint8_t> name = rest.subspan(1, end - 1);
            style_.faceName.AppendText(
                std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
            return end < rest.size() ? end + 1 : end;
        }
        for (const FaceLetter& entry : kFaceLetters) {
            if (entry.letter == rest[0]) {
                style_.faceName.AppendText(entry.face);
                return 1;
            }
        }
        return 0;
    }

    size_t ReadHeight(uint8_t letter, size_t position) {
        const std::span<const uint8_t> rest = Rest(position);
        // Fewer than three bytes consume nothing, so "H1" leaves 1 to be passed over as a letter.
        if (rest.size() < kHeightDigits)
            return 0;
        const int value = readNumber(rest.first(kHeightDigits), 10);
        if (value == 0)
            style_.height = startHeight_;
        else if (letter == command::Height)
            style_.height = value;
        else
            style_.height = style_.TenthsOfPointToUnits(value);
        return kHeightDigits;
    }

    size_t ReadFlag(uint8_t letter, size_t position) {
        for (const FlagLetter& entry : kFlagLetters) {
            if (entry.letter != letter)
                continue;
            // A flag letter at the run's end sets the flag. A following "-" clears it and a "+"
            // sets it, each consumed; any other byte is left as the next letter, so "bi" sets both
            // bold and italic.
            const bool hasSign = position < run_.size();
            if (hasSign && run_[position] == command::Clear) {
                style_.flags &= uint8_t(~entry.flag);
                return 1;
            }
            style_.flags |= entry.flag;
            return hasSign && run_[position] == command::Set ? 1 : 0;
        }
        return 0; // unknown letters are passed over
    }

    std::span<const uint8_t> run_;
    TextStyle& style_;
    TextColours& colours_;
    int startHeight_;
};

} // namespace

void ReadStyleCommands(std::span<const uint8_t> run, TextStyle& style, TextColours& colours,
                       int startHeight) {
    // A fresh reader per run: nothing carries over between runs but what the run writes into the
    // style and colours.
    CommandReader(run, style, colours, startHeight).Read();
}
