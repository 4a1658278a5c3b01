/*
 * Maps a Windows language id to a character-set byte by binary search over a table sorted by id;
 * ids outside the int16_t range or absent from the table give KCharSet::Unicode16.
 */
#include "base/KLanguageSet.h"

#include "base/KCharSet.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// One table row; int16_t is wide enough for every id listed, the largest being 20490.
struct LanguageEntry {
    int16_t language;
    uint8_t set;
};

// Windows language ids (decimal) by the set their keyboards type into.
constexpr LanguageEntry kKeyboardSets[] = {
    {1025, 0x30}, {1026, 0x27}, {1027, 0x20}, {1028, 0x3B}, {1029, 0x21}, {1030, 0x20},
    {1031, 0x20}, {1032, 0x24}, {1033, 0x20}, {1034, 0x20}, {1035, 0x20}, {1036, 0x20},
    {1037, 0x2E}, {1038, 0x21}, {1039, 0x20}, {1040, 0x20}, {1041, 0x35}, {1042, 0x39},
    {1043, 0x20}, {1044, 0x20}, {1045, 0x21}, {1046, 0x20}, {1048, 0x21}, {1049, 0x27},
    {1050, 0x21}, {1051, 0x21}, {1052, 0x21}, {1053, 0x20}, {1054, 0x34}, {1055, 0x21},
    {1056, 0x32}, {1057, 0x20}, {1058, 0x27}, {1059, 0x27}, {1060, 0x21}, {1061, 0x21},
    {1062, 0x21}, {1063, 0x21}, {1065, 0x30}, {1066, 0x22}, {1067, 0x2A}, {1068, 0x21},
    {1069, 0x20}, {1071, 0x27}, {1078, 0x20}, {1079, 0x2C}, {1080, 0x20}, {1081, 0x44},
    {1086, 0x20}, {1087, 0x27}, {1089, 0x20}, {1091, 0x21}, {1092, 0x27}, {1097, 0x49},
    {1102, 0x44}, {1103, 0x44}, {1111, 0x44}, {2049, 0x30}, {2052, 0x3D}, {2055, 0x20},
    {2057, 0x20}, {2058, 0x20}, {2060, 0x20}, {2064, 0x20}, {2067, 0x20}, {2068, 0x20},
    {2070, 0x20}, {2074, 0x21}, {2077, 0x20}, {2092, 0x27}, {2110, 0x20}, {2115, 0x27},
    {3073, 0x30}, {3076, 0x3B}, {3079, 0x20}, {3081, 0x20}, {3082, 0x20}, {3084, 0x20},
    {3098, 0x27}, {4097, 0x30}, {4100, 0x3D}, {4103, 0x20}, {4105, 0x20}, {4106, 0x20},
    {4108, 0x20}, {5121, 0x30}, {5124, 0x3B}, {5127, 0x20}, {5129, 0x20}, {5130, 0x20},
    {5132, 0x20}, {6145, 0x30}, {6153, 0x20}, {6154, 0x20}, {6156, 0x20}, {7169, 0x30},
    {7177, 0x20}, {7178, 0x20}, {8193, 0x30}, {8201, 0x20}, {8202, 0x20}, {9217, 0x30},
    {9225, 0x20}, {9226, 0x20}, {10241, 0x30}, {10249, 0x20}, {10250, 0x20}, {11265, 0x30},
    {11273, 0x20}, {11274, 0x20}, {12289, 0x30}, {12297, 0x20}, {12298, 0x20}, {13313, 0x30},
    {13321, 0x20}, {13322, 0x20}, {14337, 0x30}, {14346, 0x20}, {15361, 0x30}, {15370, 0x20},
    {16385, 0x30}, {16394, 0x20}, {17418, 0x20}, {18442, 0x20}, {19466, 0x20}, {20490, 0x20},
};

// constexpr so the static_assert below can run it at compile time; it compares ids only, which is
// all lower_bound needs.
constexpr bool ByLanguage(const LanguageEntry& a, const LanguageEntry& b) {
    return a.language < b.language;
}
// lower_bound relies on this order, so a row inserted out of place stops the build instead of
// making lookups miss.
static_assert(std::is_sorted(std::begin(kKeyboardSets), std::end(kKeyboardSets), ByLanguage));

} // namespace

uint8_t LanguageSet(int languageId) {
    const LanguageEntry key{int16_t(languageId), 0};
    // Rejects ids that int16_t cannot hold before the key, narrowed above, is searched for.
    if (languageId < 0 || languageId > INT16_MAX)
        return KCharSet::Unicode16;
    // lower_bound gives the first row whose id is not below the key, which for an unlisted id is
    // its successor: 1047 lands on 1048, hence the exact-match test below.
    const auto* found = std::lower_bound(std::begin(kKeyboardSets), std::end(kKeyboardSets), key,
                                         ByLanguage);
    if (found == std::end(kKeyboardSets) || found->language != languageId)
        return KCharSet::Unicode16;
    return found->set;
}
