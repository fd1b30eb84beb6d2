/*
 * Asks fontconfig for the closest face, then accepts it only if the family, the weight and the
 * file on disk hold up. A match alone proves little, because fontconfig answers with a substitute
 * when it lacks the family.
 */
#include "FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform::desktop {
namespace {

bool sameFamily(const std::string& a, const char* b) {
    const std::string other = b == nullptr ? std::string() : std::string(b);
    // Passing both ends makes the lengths count too, so a family that merely begins with the
    // wanted name is not equal.
    return std::equal(a.begin(), a.end(), other.begin(), other.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

std::optional<std::filesystem::path> locateFont(const std::string& family, bool bold) {
    if (FcInit() == FcFalse) {
        return std::nullopt;
    }
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and the defaults for what is still unset after.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch) {
        return std::nullopt;
    }
    // Both strings belong to the matched pattern and are valid only while `match` lives; the path
    // below takes a copy.
    FcChar8* matchedFamily = nullptr;
    FcChar8* file = nullptr;
    // Used only for a bold request. Demibold and heavier pass, and so does a face whose weight
    // cannot be read.
    int weight = 0;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) != FcResultMatch ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        !sameFamily(family, reinterpret_cast<const char*>(matchedFamily))) {
        return std::nullopt;
    }
    // A regular face offered for a bold request would make headings look wrong.
    if (bold && FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) == FcResultMatch &&
        weight < FC_WEIGHT_DEMIBOLD) {
        return std::nullopt;
    }
    std::filesystem::path path(reinterpret_cast<const char*>(file));
    std::error_code ec;
    // With the error code a failed lookup counts as a missing file instead of throwing.
    if (!std::filesystem::exists(path, ec)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace platform::desktop
