#pragma once
// The command line of the kerbside binary; launchUsage() describes every option.
//
// --automation (with --headless) speaks the automation protocol on standard input and
// output; --headless alone plays the game without a window for --frames frames (600 by
// default) and says how it went. Without --headless the game opens its window and plays
// until the player quits, or with --frames for that many frames and then ends by itself
// and says how it went (for measuring the windowed game; see docs/performance.md).
// A game holds its data folder (--data-dir, or the windowed game's default one) while it
// runs; a second game started on a held folder exits 3 (see DataFolderLock.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kerbside {

struct LaunchOptions {
    bool headless = false;
    bool automation = false;
    std::optional<std::string> dataDirectory;
    /// The engine's random seed; headless runs use a fixed one when none is given, the
    /// windowed game a fresh one each start.
    std::optional<std::uint64_t> seed;
    std::optional<std::string> scene;
    std::optional<std::string> contentDirectory;
    /// --frames; the headless game plays 600 when it is not given.
    std::optional<long> frames;
    /// --fullscreen (true) or --windowed (false); the settings decide when neither is given.
    std::optional<bool> fullscreen;
    /// --window WxH: the window's size in screen units.
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    /// --verify-level FILE: the editor's check of one level file, headless.
    std::optional<std::string> verifyLevel;
    /// --car N: the car a check drives.
    int car = 0;
    /// --resave-levels FILE: rewrite a level catalogue in the editor's canonical form.
    std::optional<std::string> resaveLevels;
    /// --lang en|de|es: the language shown while the player has chosen none on the options
    /// screen; without it the locale's (LC_ALL, LC_MESSAGES, LANG).
    std::optional<std::string> language;
    bool help = false;
    bool version = false;
};

/// Parses the arguments after the program name; on a bad argument returns nothing and
/// sets `error` to a sentence for the player.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);

/// The language the launch asks for: --lang, else the locale's language when the game
/// offers it (`de_DE.UTF-8` gives "de"), else English. Reads the environment.
std::string launchLanguage(const LaunchOptions& options);

/// What --help prints: every option with what it does.
const char* launchUsage();

/// What --version prints: "kerbside VERSION" and a line break.
std::string launchVersion();

}  // namespace kerbside
