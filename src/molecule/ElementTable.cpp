/*
 * Turns packed element symbols into element-table slots and holds the process-wide table and stick
 * radius. The symbol codes are built at compile time from the upper-case symbol list, so
 * atomicNumberOf compares integers only. The table itself is sized and filled by the settings
 * loader and read here by slot.
 */
#include "molecule/ElementTable.h"

#include <array>
#include <string_view>

namespace {

// Upper-case symbols by atomic number (index 0 is hydrogen).
constexpr std::array<std::string_view, quill::elements::kLastElement> kSymbols = {
    "H",  "HE", "LI", "BE", "B",  "C",  "N",  "O",  "F",  "NE", "NA", "MG", "AL", "SI",
    "P",  "S",  "CL", "AR", "K",  "CA", "SC", "TI", "V",  "CR", "MN", "FE", "CO", "NI",
    "CU", "ZN", "GA", "GE", "AS", "SE", "BR", "KR", "RB", "SR", "Y",  "ZR", "NB", "MO",
    "TC", "RU", "RH", "PD", "AG", "CD", "IN", "SN", "SB", "TE", "I",  "XE", "CS", "BA",
    "LA", "CE", "PR", "ND", "PM", "SM", "EU", "GD", "TB", "DY", "HO", "ER", "TM", "YB",
    "LU", "HF", "TA", "W",  "RE", "OS", "IR", "PT", "AU", "HG", "TL", "PB", "BI", "PO",
    "AT", "RN", "FR", "RA", "AC", "TH", "PA", "U",  "NP", "PU", "AM", "CM", "BK", "CF",
    "ES", "FM", "MD", "NO", "LR", "RF", "DB", "SG", "BH", "HS", "MT", "DS", "RG",
};

// The element code of a symbol: the letter alone, or (first << 8) | second.
constexpr int32_t codeOf(std::string_view symbol) {
    int32_t code = 0;
    // Each letter shifts the earlier ones up by a byte, so "CL" gives ('C' << 8) | 'L' and "C"
    // gives 'C' alone, the same packing the HIN reader's elementCodeOf produces.
    for (char letter : symbol)
        code = (code << 8) | static_cast<unsigned char>(letter);
    return code;
}

constexpr std::array<int32_t, quill::elements::kLastElement> makeCodes() {
    std::array<int32_t, quill::elements::kLastElement> codes{};
    for (size_t i = 0; i < kSymbols.size(); ++i)
        codes[i] = codeOf(kSymbols[i]);
    return codes;
}

// Evaluated at compile time; kCodes[i] is the code of atomic number i + 1.
constexpr std::array<int32_t, quill::elements::kLastElement> kCodes = makeCodes();
constexpr int32_t kLinkPointCode = codeOf("LP");

static_assert(kSymbols[103] == "RF" && kSymbols[110] == "RG", "every symbol up to 111 is listed");
static_assert(kCodes[25] == 0x4645, "iron is element 26");
static_assert(kCodes[91] == 'U', "uranium is element 92");

} // namespace

// A function-local static, so the table exists before its first user whatever the order of static
// initialisation, and it is constructed once even when the first calls come from several threads.
KArray<KAtomProperty>& elementTable() {
    static KArray<KAtomProperty> table;
    return table;
}

namespace {
// Filled with the table, from the same settings.
float theStickRadius = 0.0f;
} // namespace

float stickRadius() {
    return theStickRadius;
}

void setStickRadius(float radius) {
    theStickRadius = radius;
}

int atomicNumberOf(int32_t elementCode) {
    // LP is checked before the scan because it names no element, and the scan would otherwise send
    // it to the default slot.
    if (elementCode == kLinkPointCode)
        return quill::elements::kLinkPointSlot;
    // A linear scan over the 111 codes, where a hit at index i is atomic number i + 1: index 0 (H)
    // gives slot 1. Codes of lower-case symbols never match, since every listed symbol is upper
    // case.
    for (size_t i = 0; i < kCodes.size(); ++i) {
        if (kCodes[i] == elementCode)
            return static_cast<int>(i) + 1;
    }
    return quill::elements::kDefaultSlot;
}

// Returns the record by value, so the caller's copy stays as it is when the table is later
// refilled.
KAtomProperty lookupAtomProperty(int index) {
    const KAtomProperty* property = elementTable().Get(index);
    return property ? *property : KAtomProperty{};
}
