#include "molecule/AtomPropertyLoader.h"

#include "base/FileSystem.h"
#include "base/KFormatItem.h"
#include "base/KIniFile.h"
#include "base/KStr.h"
#include "molecule/ElementTable.h"
#include "molecule/NumberText.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace quill {
namespace {

constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr bool isQuote(char c) {
    return c == '"' || c == '\'';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first three comma-separated parts of a colour text. A part that begins
// with a quote runs to the matching quote (commas inside do not split) and is
// taken without the quotes; anything between the closing quote and the next
// comma is dropped. Missing parts are empty.
std::array<std::string_view, 3> colourParts(std::string_view text) {
    constexpr size_t npos = std::string_view::npos;
    std::array<std::string_view, 3> parts{};
    std::string_view rest = text;
    for (std::string_view& part : parts) {
        while (!rest.empty() && isBlank(rest.front()))
            rest.remove_prefix(1);
        size_t comma = npos; // the comma that ends this part
        if (!rest.empty() && isQuote(rest.front())) {
            const size_t closing = rest.find(rest.front(), 1);
            part = rest.substr(1, closing == npos ? npos : closing - 1);
            comma = closing == npos ? npos : rest.find(',', closing);
        } else {
            comma = rest.find(',');
            part = trimBlanks(rest.substr(0, comma));
        }
        if (comma == npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return parts;
}

uint32_t colourComponent(std::string_view part) {
    return uint32_t(parseInteger(part)) & 0xFFu;
}

KStr settingKey(std::string_view name) {
    KStr key;
    key.AppendText(name);
    return key;
}

// "<prefix>_<suffix>": Default_R, LinkPoint_C, Atom_6_B ...
KStr settingKey(std::string_view prefix, char suffix) {
    std::string name(prefix);
    name += '_';
    name += suffix;
    return settingKey(name);
}

std::string elementPrefix(int atomicNumber) {
    return "Atom_" + std::to_string(atomicNumber);
}

// A radius the file may add: `inherited` when the key is missing; otherwise
// its number when that is above 0, and 0 (none given) for anything else.
float optionalRadius(const AtomSettingLookup& lookup, const KStr& key, float inherited) {
    KStr text;
    if (!lookup(key, text))
        return inherited;
    const float radius = narrowToFloat(parseDecimal(text.Bytes()));
    return std::isfinite(radius) && radius > 0.0f ? radius : 0.0f;
}

// The ball and covalent radii of the record keyed by `prefix` ("_B", "_V"),
// each taken from `inherited` where the file does not name it.
void readAddedRadii(const AtomSettingLookup& lookup, std::string_view prefix,
                    const KAtomProperty& inherited, KAtomProperty& record) {
    record.ballRadius = optionalRadius(lookup, settingKey(prefix, 'B'), inherited.ballRadius);
    record.covalentRadius =
        optionalRadius(lookup, settingKey(prefix, 'V'), inherited.covalentRadius);
}

constexpr const char* kFileName = "atoms.ini";

// atoms.ini beside the program when it is there, otherwise the one installed
// in the data folder; beside the program when neither exists (which then
// gives the built-in defaults).
KStr defaultSettingsPath() {
    KStr besideProgram = KFormatItem::ModulePathPart(KPathPart::Drive | KPathPart::Folder);
    besideProgram += kFileName;
    if (FileExists(besideProgram))
        return besideProgram;
    KStr installed = KStr::Utf8(QUILL_DATADIR "/");
    installed += kFileName;
    return FileExists(installed) ? installed : besideProgram;
}

} // namespace

void fillElementTable(const AtomSettingLookup& lookup) {
    KArray<KAtomProperty>& table = elementTable();
    table.RemoveAll();
    (void)table.Init(elements::kElementTableSize);
    setStickRadius(optionalRadius(lookup, settingKey("Stick_R"), 0.0f));

    // Both texts keep their last value between lookups: a key that is not
    // found leaves its text as it was. (The added radii have texts of their
    // own, so that they change nothing of this.)
    KStr radiusText;
    KStr colourText;
    // A record keyed by `prefix`: its own radius and colour when the file
    // names its radius, else those of `inherited`; then its added radii.
    const auto readRecord = [&](std::string_view prefix, const KAtomProperty& inherited) {
        KAtomProperty record = inherited;
        if (lookup(settingKey(prefix, 'R'), radiusText)) {
            lookup(settingKey(prefix, 'C'), colourText);
            record = parseAtomProperty(radiusText, colourText);
        }
        readAddedRadii(lookup, prefix, inherited, record);
        return record;
    };
    const KAtomProperty defaultRecord = readRecord("Default", elements::kBuiltInDefault);
    table.Set(elements::kDefaultSlot, &defaultRecord);
    const KAtomProperty linkPoint = readRecord("LinkPoint", defaultRecord);
    table.Set(elements::kLinkPointSlot, &linkPoint);
    for (int slot = 1; slot <= elements::kLastElement; ++slot) {
        const KAtomProperty element = readRecord(elementPrefix(slot), defaultRecord);
        table.Set(slot, &element);
    }
}

} // namespace quill

bool loadAtomProperties(const KStr& path) {
    const KIniFile settings(path.IsEmpty() ? quill::defaultSettingsPath() : path);
    const KStr section = KStr::View("[ATOMS]");
    quill::fillElementTable(
        [&](const KStr& key, KStr& value) { return settings.GetValue(section, key, value); });
    return true;
}

KAtomProperty parseAtomProperty(const KStr& radiusText, const KStr& colourText) {
    KAtomProperty property;
    property.tag = 0;
    property.radius = quill::narrowToFloat(quill::parseDecimal(radiusText.Bytes()));
    const auto parts = quill::colourParts(colourText.Bytes());
    property.colour = quill::colourComponent(parts[0]) | quill::colourComponent(parts[1]) << 8 |
                      quill::colourComponent(parts[2]) << 16;
    return property;
}
