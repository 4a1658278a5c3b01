/*
 * Works out the process's code page and Windows language id from a locale name by looking it up in
 * two tables, then derives the other text settings from those two values. The name comes from
 * LC_ALL, LC_CTYPE or LANG when Current is first used, or from SetTextLocale, which overwrites the
 * stored record. The unqualified functions at the end all read that record through Current.
 * CodePageClass and PreferredSet pass the code page through the quill rules, and KeyboardSet
 * passes the language id through LanguageSet. A name found in neither table gives 1252 and 1033.
 */
#include "base/KTextLocale.h"

#include "base/KCharSet.h"
#include "base/KLanguageSet.h"

#include <cstdlib>

namespace {

constexpr int kWesternCodePage = 1252;
constexpr int kUsEnglish = 1033;

// Names are matched by exact, case-sensitive equality, so "JA" or "ja-JP" matches nothing.
struct LocaleEntry {
    std::string_view name; // language, or language_TERRITORY
    int value;
};

// Code pages of the East Asian locales; every other locale uses 1252.
constexpr LocaleEntry kCodePages[] = {
    {"ja", 932},    {"ko", 949},    {"zh_CN", 936}, {"zh_SG", 936},
    {"zh_TW", 950}, {"zh_HK", 950},
};

// Windows language ids; a language_TERRITORY entry wins over the language.
constexpr LocaleEntry kLanguageIds[] = {
    {"af", 1078},    {"ar", 1025},    {"ar_IQ", 2049}, {"ar_EG", 3073}, {"ar_LY", 4097},
    {"ar_DZ", 5121}, {"ar_MA", 6145}, {"ar_TN", 7169}, {"ar_OM", 8193}, {"ar_YE", 9217},
    {"ar_SY", 10241}, {"ar_JO", 11265}, {"ar_LB", 12289}, {"ar_KW", 13313}, {"ar_AE", 14337},
    {"ar_BH", 15361}, {"ar_QA", 16385}, {"be", 1059},   {"bg", 1026},    {"ca", 1027},
    {"cs", 1029},    {"da", 1030},    {"de", 1031},    {"de_CH", 2055}, {"de_AT", 3079},
    {"de_LU", 4103}, {"de_LI", 5127}, {"el", 1032},    {"en", 1033},    {"en_GB", 2057},
    {"en_AU", 3081}, {"en_CA", 4105}, {"en_NZ", 5129}, {"en_IE", 6153}, {"en_ZA", 7177},
    {"en_JM", 8201}, {"en_BZ", 10249}, {"en_TT", 11273}, {"en_ZW", 12297}, {"en_PH", 13321},
    {"es", 3082},    {"es_MX", 2058}, {"es_GT", 4106}, {"es_CR", 5130}, {"es_PA", 6154},
    {"es_DO", 7178}, {"es_VE", 8202}, {"es_CO", 9226}, {"es_PE", 10250}, {"es_AR", 11274},
    {"es_EC", 12298}, {"es_CL", 13322}, {"es_UY", 14346}, {"es_PY", 15370}, {"es_BO", 16394},
    {"es_SV", 17418}, {"es_HN", 18442}, {"es_NI", 19466}, {"es_PR", 20490}, {"et", 1061},
    {"eu", 1069},    {"fa", 1065},    {"fi", 1035},    {"fo", 1080},    {"fr", 1036},
    {"fr_BE", 2060}, {"fr_CA", 3084}, {"fr_CH", 4108}, {"fr_LU", 5132}, {"fr_MC", 6156},
    {"he", 1037},    {"hi", 1081},    {"hr", 1050},    {"hu", 1038},    {"hy", 1067},
    {"id", 1057},    {"is", 1039},    {"it", 1040},    {"it_CH", 2064}, {"ja", 1041},
    {"ka", 1079},    {"kk", 1087},    {"ko", 1042},    {"kok", 1111},   {"lt", 1063},
    {"lv", 1062},    {"mk", 1071},    {"mr", 1102},    {"ms", 1086},    {"nb", 1044},
    {"nl", 1043},    {"nl_BE", 2067}, {"nn", 2068},    {"no", 1044},    {"pl", 1045},
    {"pt", 2070},    {"pt_BR", 1046}, {"ro", 1048},    {"ru", 1049},    {"sa", 1103},
    {"sk", 1051},    {"sl", 1060},    {"sq", 1052},    {"sr", 3098},    {"sv", 1053},
    {"sv_FI", 2077}, {"sw", 1089},    {"ta", 1097},    {"th", 1054},    {"tr", 1055},
    {"tt", 1092},    {"uk", 1058},    {"ur", 1056},    {"uz", 1091},    {"vi", 1066},
    {"zh_TW", 1028}, {"zh_CN", 2052}, {"zh_HK", 3076}, {"zh_SG", 4100}, {"zh_MO", 5124},
};

// "ja_JP.UTF-8@mod" -> "ja" and "ja_JP".
struct LocaleName {
    std::string_view language;
    std::string_view languageAndTerritory;
};

// For example, "ja_JP.UTF-8@mod" has its first '.' at index 5, so base is "ja_JP" and language is
// "ja". Without '.' or '@', find_first_of returns npos and the whole name is kept. Without '_',
// both parts are the same text. "C" gives "C" for both, which neither table holds.
LocaleName SplitLocale(std::string_view name) {
    const size_t end = name.find_first_of(".@");
    const std::string_view base = name.substr(0, end);
    return {base.substr(0, base.find('_')), base};
}

// The full language_TERRITORY form is tried over the whole table before the bare language. For
// example, "de_CH" gives 2055, while "de_BE" has no entry and falls back to "de", giving 1031.
// Within each pass the first equal entry wins.
int Lookup(std::string_view localeName, const auto& table, int fallback) {
    const LocaleName name = SplitLocale(localeName);
    for (const LocaleEntry& entry : table)
        if (entry.name == name.languageAndTerritory)
            return entry.value;
    for (const LocaleEntry& entry : table)
        if (entry.name == name.language)
            return entry.value;
    return fallback;
}

std::string_view EnvironmentLocale() {
    // Earlier variables take precedence, and an empty value is skipped as if unset. With none set,
    // "C" is used, which leads to both fallbacks.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

struct TextLocale {
    int codePage = kWesternCodePage;
    int languageId = kUsEnglish;
};

TextLocale FromName(std::string_view localeName) {
    return {quill::CodePageForLocale(localeName), quill::LanguageIdForLocale(localeName)};
}

// The one process-wide record behind the settings; read from the environment
// on first use.
TextLocale& Current() {
    // This function-local static is initialised once, on the first call. Later changes come only
    // from SetTextLocale assigning to it.
    static TextLocale current = FromName(EnvironmentLocale());
    return current;
}

} // namespace

namespace quill {

int CodePageForLocale(std::string_view localeName) {
    return Lookup(localeName, kCodePages, kWesternCodePage);
}

int LanguageIdForLocale(std::string_view localeName) {
    return Lookup(localeName, kLanguageIds, kUsEnglish);
}

// Any code page other than these four, 1252 included, gives 256.
int CodePageClassFor(int codePage) {
    switch (codePage) {
    case 932: return 512;
    case 936: return 514;
    case 949: return 513;
    case 950: return 515;
    default: return 256;
    }
}

// AnsiCodePage only ever yields 932, 936, 949, 950 or 1252, so PreferredSet reaches just those
// cases. The remaining cases serve direct callers.
uint8_t PreferredSetFor(int codePage) {
    switch (codePage) {
    case 1252: return KCharSet::Default;
    case 1250:
    case 1254:
    case 1257: return KCharSet::Latin;
    case 1251: return KCharSet::Cyrillic;
    case 1253: return KCharSet::Greek;
    case 1255: return KCharSet::Hebrew;
    case 1256: return KCharSet::Arabic;
    case 1258: return KCharSet::Vietnamese;
    case 874: return KCharSet::Thai;
    case 932: return KCharSet::JapaneseKanji;
    case 936: return KCharSet::SimplifiedChinese;
    case 949: return KCharSet::Korean;
    case 950: return KCharSet::TraditionalChinese;
    default: return KCharSet::Unicode16;
    }
}

void SetTextLocale(std::string_view localeName) {
    // An empty name re-reads the environment instead of being looked up, since a lookup would only
    // ever reach the fallbacks.
    Current() = FromName(localeName.empty() ? EnvironmentLocale() : localeName);
}

} // namespace quill

int AnsiCodePage() { return Current().codePage; }

int CodePageClass() { return quill::CodePageClassFor(AnsiCodePage()); }

// Only the Japanese code page selects 1, so a Korean or Chinese locale still gets 2.
int UiLanguage() { return AnsiCodePage() == 932 ? 1 : 2; }

uint8_t PreferredSet() { return quill::PreferredSetFor(AnsiCodePage()); }

int KeyboardLanguage() { return Current().languageId; }

uint8_t KeyboardSet() { return LanguageSet(KeyboardLanguage()); }
