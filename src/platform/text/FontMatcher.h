#pragma once

#include "platform/text/FontTypes.h"

#include <string>

struct _FcConfig;

namespace quill {

// Where a face lives: a font file and the face's index inside it (collections
// such as .ttc files hold several faces), and the style the file lacks and the
// rasteriser must synthesise.
struct FontLocation {
    std::string path;
    int index = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;

    [[nodiscard]] bool IsValid() const { return !path.empty(); }
    friend bool operator==(const FontLocation&, const FontLocation&) = default;
};

// Face lookup through fontconfig. A face name as the user interface knows it
// ("Arial", "MS Gothic") finds the installed face that fontconfig's rules
// give for it, usually a metric-compatible substitute.
class FontMatcher {
public:
    // The face the empty name stands for: the sans-serif face of Latin text.
    static constexpr const char* kDefaultFaceName = "Arial";

    FontMatcher();
    FontMatcher(const FontMatcher&) = delete;
    FontMatcher& operator=(const FontMatcher&) = delete;
    ~FontMatcher();

    // False when fontconfig could not load its configuration.
    [[nodiscard]] bool IsValid() const { return config_ != nullptr; }

    // The best installed face for the request; an invalid location when
    // fontconfig has none at all.
    [[nodiscard]] FontLocation Match(const FontRequest& request) const;
    // A face as close to the request as fontconfig finds that has a glyph for
    // the character; an invalid location when no installed face has one.
    [[nodiscard]] FontLocation MatchForCharacter(const FontRequest& request,
                                                 char32_t character) const;

private:
    [[nodiscard]] FontLocation MatchPattern(const FontRequest& request, char32_t character) const;

    _FcConfig* config_ = nullptr;
};

} // namespace quill
