/*
 * Reads the command line in one pass from left to right, filling a LaunchOptions and stopping at
 * the first bad argument with a message in the caller's error string. Rules that involve two
 * options are checked after the pass, so their order on the command line does not matter. When an
 * option is repeated, the last value wins.
 */
#include "LaunchOptions.h"

#include <charconv>

namespace kerbside {
namespace {

// Accepts the text only if the whole of it is a number that fits T. For "12x" from_chars stops at
// the x, so ptr differs from end and the result is false; a value too large for T fails through
// ec. Leading spaces and a plus sign are refused too.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

const char* launchUsage() {
    return "usage: kerbside [--headless] [--automation] [--data-dir DIR] [--seed N]\n"
           "                [--scene NAME] [--content-dir DIR] [--frames N]\n";
}

std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i onto it, so the loop does not
        // read it as an option. For "--seed 7" at index 0, i becomes 1 here and 2 at the next step
        // of the loop. On null the error is already set.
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
            // Parsing goes on after this, so a bad argument later in the line still fails the
            // whole parse.
            o.help = true;
        } else if (a == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (v == nullptr) return std::nullopt;
            o.dataDirectory = *v;
        } else if (a == "--content-dir") {
            const std::string* v = value("--content-dir");
            if (v == nullptr) return std::nullopt;
            o.contentDirectory = *v;
        } else if (a == "--scene") {
            const std::string* v = value("--scene");
            if (v == nullptr) return std::nullopt;
            o.scene = *v;
        } else if (a == "--seed") {
            const std::string* v = value("--seed");
            if (v == nullptr) return std::nullopt;
            std::uint64_t seed = 0;
            if (!parseNumber(*v, seed)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, got '" + *v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (v == nullptr) return std::nullopt;
            long frames = 0;
            // The type is signed, so "-5" parses and is refused by the second test, while 0 is
            // accepted.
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
    if (o.automation && !o.headless) {
        error = "--automation runs only with --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace kerbside
