/*
 * Finds font files through fontconfig. It builds a pattern from a FontRequest (family, bold or
 * regular weight, italic or roman slant, scalable only, optional language, and optionally one
 * required character), then applies the config's substitutions and then the defaults. It takes
 * fontconfig's best match and turns it into a FontLocation holding the file, the face index and
 * the synthetic bold and italic flags. The matcher owns the config loaded when it is constructed.
 * If that load fails, every match returns an empty location.
 */
#include "platform/text/FontMatcher.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace quill {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* charSet) const { FcCharSetDestroy(charSet); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

// No character: match by name and style alone.
constexpr char32_t kAnyCharacter = 0;

// An empty faceName falls back to FontMatcher::kDefaultFaceName. Only two weights and two slants
// are ever requested.
PatternPtr makeRequestPattern(const FontRequest& request) {
    PatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    const std::string& name =
        request.faceName.empty() ? std::string(FontMatcher::kDefaultFaceName) : request.faceName;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        request.weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        request.slant == FontSlant::Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (!request.language.empty())
        FcPatternAddString(pattern.get(), FC_LANG,
                           reinterpret_cast<const FcChar8*>(request.language.c_str()));
    return pattern;
}

// Narrows the match to fonts whose charset covers this single character. Returns false if the
// charset cannot be built or added, and the caller then gives up.
bool addCharacter(FcPattern& pattern, char32_t character) {
    CharSetPtr charSet(FcCharSetCreate());
    if (!charSet || !FcCharSetAddChar(charSet.get(), FcChar32(character)))
        return false;
    return FcPatternAddCharSet(&pattern, FC_CHARSET, charSet.get()) != 0;
}

// FcFontMatch returns the closest font even when none covers the character, so a character match
// is checked again against the chosen font's charset.
bool matchedHasCharacter(FcPattern& matched, char32_t character) {
    FcCharSet* charSet = nullptr;
    if (FcPatternGetCharSet(&matched, FC_CHARSET, 0, &charSet) != FcResultMatch || !charSet)
        return false;
    return FcCharSetHasChar(charSet, FcChar32(character)) != 0;
}

// Returns an empty location when the match names no file. A missing index leaves location.index at
// its default.
FontLocation locationOf(FcPattern& matched, const FontRequest& request) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(&matched, FC_FILE, 0, &file) != FcResultMatch || !file)
        return {};
    FontLocation location;
    location.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(&matched, FC_INDEX, 0, &index) == FcResultMatch)
        location.index = index;
    // A family without a bold or italic member matches its regular face;
    // the rasteriser then has to thicken or slant the outlines itself.
    int weight = FC_WEIGHT_REGULAR;
    // If the property is absent, weight keeps FC_WEIGHT_REGULAR, and slant below likewise keeps
    // FC_SLANT_ROMAN.
    FcPatternGetInteger(&matched, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(&matched, FC_SLANT, 0, &slant);
    // A bold request matched to any face lighter than demibold, for example a regular or medium
    // face, is thickened at render time. Only a roman match of an italic request is slanted, so an
    // oblique face counts as already slanted.
    location.syntheticBold = request.weight == FontWeight::Bold && weight < FC_WEIGHT_DEMIBOLD;
    location.syntheticItalic = request.slant == FontSlant::Italic && slant == FC_SLANT_ROMAN;
    return location;
}

} // namespace

FontMatcher::FontMatcher() : config_(FcInitLoadConfigAndFonts()) {}

FontMatcher::~FontMatcher() {
    if (config_)
        FcConfigDestroy(config_);
}

FontLocation FontMatcher::Match(const FontRequest& request) const {
    return MatchPattern(request, kAnyCharacter);
}

FontLocation FontMatcher::MatchForCharacter(const FontRequest& request, char32_t character) const {
    // Character 0 is the "any character" marker, so asking for it would silently fall back to a
    // name-only match; an empty location is returned instead.
    if (character == kAnyCharacter)
        return {};
    return MatchPattern(request, character);
}

FontLocation FontMatcher::MatchPattern(const FontRequest& request, char32_t character) const {
    if (!config_)
        return {};
    PatternPtr pattern = makeRequestPattern(request);
    if (!pattern)
        return {};
    if (character != kAnyCharacter && !addCharacter(*pattern, character))
        return {};
    // Config substitution has to come before default substitution, and both before FcFontMatch.
    // Any failure here returns an empty location.
    if (!FcConfigSubstitute(config_, pattern.get(), FcMatchPattern))
        return {};
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // The matched pattern is destroyed when this function returns, so locationOf copies the file
    // path into a std::string.
    PatternPtr matched(FcFontMatch(config_, pattern.get(), &result));
    if (!matched || result != FcResultMatch)
        return {};
    if (character != kAnyCharacter && !matchedHasCharacter(*matched, character))
        return {};
    return locationOf(*matched, request);
}

} // namespace quill
