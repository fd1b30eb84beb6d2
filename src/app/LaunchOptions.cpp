/*
 * Turns the command line into a LaunchOptions value, and supplies the help text, the version line
 * and the language to start in. parseLaunchOptions walks the arguments once from left to right,
 * stops at the first bad one, puts the reason in error and returns nullopt. An option that is not
 * given leaves its field at the default, and a repeated one overwrites the earlier value. A rule
 * that joins two options is checked after the walk, so their order on the command line does not
 * matter.
 */
#include "app/LaunchOptions.h"

#include <charconv>
#include <cstdlib>

#include "data/SavedLanguage.h"
#include "platform/core/Translations.h"

#include "platform/desktop/DesktopRuntime.h"

namespace kerbside {
namespace {

// Accepts the text only if all of it is a number that fits T. from_chars stops at the first
// character it cannot use, so "12x" leaves ptr short of end and is refused; so are a leading
// space, a plus sign, and a minus sign when T is unsigned. In the "12x" case out already holds 12,
// so callers must look at the result before they use the number.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// "WxH" within the window's smallest size and a sane largest one.
bool savedLanguageCode(const std::string& code) {
    // The comparison is exact and case-sensitive, with no trimming and no match on a prefix.
    for (const char* offered : kSavedLanguages) {
        if (code == offered) {
            return true;
        }
    }
    return false;
}

// Splits at the first lower-case x: "1600x900" gives 1600 and 900, while "1600x900x2" leaves
// "900x2" for the height and fails. The outputs may be written even when the result is false.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos || !parseNumber(text.substr(0, x), width) ||
        !parseNumber(text.substr(x + 1), height)) {
        return false;
    }
    constexpr int kLargest = 16384;
    // All limits are inclusive, so 16384x16384 is still accepted.
    return width >= platform::kMinimumWindowWidth && width <= kLargest &&
           height >= platform::kMinimumWindowHeight && height <= kLargest;
}

}  // namespace

// The smallest window size and the language codes are spelled out in this text. They do not follow
// the constants and lists the parser checks against, so a change there needs a change here.
const char* launchUsage() {
    return "usage: kerbside [OPTION]...\n"
           "Drive to the parking bay, stop inside the lines and select neutral.\n"
           "\n"
           "  --scene NAME       start in that scene (a file of the content's scenes/ folder,\n"
           "                     e.g. Menu or Speedway) instead of the boot scene\n"
           "  --fullscreen       open the window in fullscreen (F11 switches at any time)\n"
           "  --windowed         open a window, whatever the settings say\n"
           "  --window WxH       the window's size, e.g. 1600x900 (at least 480x320)\n"
           "  --lang LANG        show the game in that language: en, de or es (default: the\n"
           "                     locale's, from LC_ALL, LC_MESSAGES or LANG; a language\n"
           "                     chosen in the options outranks both)\n"
           "  --data-dir DIR     keep the saved game in DIR (default\n"
           "                     $XDG_DATA_HOME/kerbside, else ~/.local/share/kerbside)\n"
           "  --content-dir DIR  read the game's content from DIR (default: the installed\n"
           "                     content beside the program)\n"
           "  --seed N           seed the game's randomness, for a run that repeats exactly\n"
           "  --frames N         play N frames, then end and say how many ran\n"
           "  --headless         play without a window or sound (600 frames unless --frames)\n"
           "  --automation       with --headless: take JSON requests on standard input and\n"
           "                     answer on standard output (the automation protocol)\n"
           "  --verify-level FILE  let the autopilot play the level file FILE headless and\n"
           "                     print what happened as one JSON line (the editor's check)\n"
           "  --car N            with --verify-level: drive car N of the cars catalogue\n"
           "  --resave-levels FILE  rewrite the level catalogue FILE in the editor's form\n"
           "  -h, --help         show this help and exit\n"
           "  --version          show the version and exit\n";
}

// A language from --lang is returned as it is, since parseLaunchOptions has already checked it.
// Otherwise the locale decides, and a locale whose language is not offered falls back to the
// source language.
std::string launchLanguage(const LaunchOptions& options) {
    if (options.language) {
        return *options.language;
    }
    // getenv gives null for a variable that is not set, and that null is passed on as it is.
    const std::string code = platform::languageFromLocale(
        std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    return savedLanguageCode(code) ? code : platform::Translations::kSourceLanguage;
}

std::string launchVersion() {
    return std::string("kerbside ") + KERBSIDE_VERSION + "\n";
}

std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the argument after the current option and moves i onto it, so that the loop's
        // own ++i steps past it. For "--seed 7 --headless", i goes from 0 to 1 here and the loop
        // continues at 2. The value is taken even if it begins with a dash. Null means that error
        // is already filled in, so the caller just returns.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--automation") {
            o.automation = true;
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag; the remaining arguments are still parsed, and a bad one after
            // --help still makes the whole parse fail.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen" || a == "--windowed") {
            // Both options write one field, so the later of the two wins.
            o.fullscreen = a == "--fullscreen";
        } else if (a == "--window") {
            const std::string* v = value("--window");
            if (v == nullptr)
                return std::nullopt;
            // Parsed into locals because parseWindowSize may write to them and still fail. The
            // options receive both numbers together or neither, as runDesktop expects.
            int width = 0;
            int height = 0;
            if (!parseWindowSize(*v, width, height)) {
                error = "--window needs a size WxH from 480x320 to 16384x16384, got '" + *v + "'";
                return std::nullopt;
            }
            o.windowWidth = width;
            o.windowHeight = height;
        } else if (a == "--lang") {
            const std::string* v = value("--lang");
            if (v == nullptr)
                return std::nullopt;
            if (!savedLanguageCode(*v)) {
                error = "--lang needs one of en, de or es, got '" + *v + "'";
                return std::nullopt;
            }
            o.language = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (v == nullptr)
                return std::nullopt;
            // An empty folder name would put the saved game wherever the game was started.
            if (v->empty()) {
                error = "--data-dir needs a folder, got an empty name";
                return std::nullopt;
            }
            o.dataDirectory = *v;
        } else if (a == "--content-dir") {
            const std::string* v = value("--content-dir");
            if (v == nullptr)
                return std::nullopt;
            if (v->empty()) {
                error = "--content-dir needs a folder, got an empty name";
                return std::nullopt;
            }
            o.contentDirectory = *v;
        } else if (a == "--scene") {
            const std::string* v = value("--scene");
            if (v == nullptr)
                return std::nullopt;
            o.scene = *v;
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            if (v == nullptr)
                return std::nullopt;
            std::uint64_t seed = 0;
            // The unsigned 64-bit type sets the range: 18446744073709551615 passes, while one more
            // or a minus sign is refused.
            if (!parseNumber(*v, seed)) {
                error =
                    "--seed needs a whole number from 0 to 18446744073709551615, got '" + *v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--verify-level" || a == "--resave-levels") {
            const std::string* v = value(a.c_str());
            if (v == nullptr)
                return std::nullopt;
            if (v->empty()) {
                // a still refers to the option itself, although value() has moved i to the file
                // name.
                error = a + " needs a file, got an empty name";
                return std::nullopt;
            }
            (a == "--verify-level" ? o.verifyLevel : o.resaveLevels) = *v;
        } else if (a == "--car") {
            const std::string* v = value("--car");
            if (v == nullptr)
                return std::nullopt;
            long car = 0;
            // The range is checked while the number is still a long, so the cast to int below
            // cannot lose anything: 1000 passes, 1001 is refused. Whether the catalogue has such a
            // car is not checked here.
            if (!parseNumber(*v, car) || car < 0 || car > 1000) {
                error = "--car needs a car index from 0, got '" + *v + "'";
                return std::nullopt;
            }
            o.car = static_cast<int>(car);
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (v == nullptr)
                return std::nullopt;
            long frames = 0;
            // Negative counts must stop here: runDesktop casts the number to an unsigned type,
            // where -1 would become an enormous frame limit. Zero is let through.
            if (!parseNumber(*v, frames) || frames < 0) {
                error = "--frames needs a whole number of at least 0, got '" + *v + "'";
                return std::nullopt;
            }
            o.frames = frames;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked once all arguments are known, so "--automation --headless" works as well as the
    // reverse.
    if (o.automation && !o.headless) {
        error = "--automation runs only with --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace kerbside
