#pragma once
// The marker of a text the player reads, written in code.
//
// `tr("Start engine")` is the English text itself: it changes nothing at run time. It
// marks the text for the message catalogue (scripts/update-translations.sh extracts every
// `tr("...")` into content/locale/kerbside.pot), and the text is translated where it is
// shown (platform/core/Translations.h). A text with values in it is a format: `%s` stands
// for each value in order, `%1$s`, `%2$s` for a value by its place, so a translation may
// reorder them; code hands it over with Text::setMessage. A text set on a Text or a
// button from a string literal without this marker fails the catalogue test
// (docs/languages.md).

namespace platform {

constexpr const char* tr(const char* english) {
    return english;
}

}  // namespace platform
