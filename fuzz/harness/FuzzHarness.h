#pragma once
// The three inputs the game takes from outside, each fed as a fuzzer would feed it, with
// the promises the code makes about bad input checked after every run. The libFuzzer
// targets in fuzz/ and the regression tests in tests/reliability/ share these, so an
// input that once broke a promise is replayed exactly as the fuzzer ran it.
//
// Each run() returns an empty string when the input was handled as promised, else a
// sentence saying which promise broke. An exception the code promises never to throw is
// not caught: it propagates, and the fuzzer reports it as a crash.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class HeadlessRuntime;
}

namespace fuzzing {

/// Where the fast JSON parser gives a value for `text`, the thorough parser accepts the
/// text too and gives the same value, of the same JSON types at every depth (nlohmann's ==
/// calls 1, 1u and 1.0 equal; this does not). Empty when that holds, else what differs.
/// The scene loader's harness checks it first on every input.
std::string fastParseMismatch(std::string_view text);

/// A scene file's text, built off-stage into an engine that knows the game's types and the
/// content folder's prefabs, then thrown away. Promise: a bad file is a ContentError and
/// nothing else; the engine is left with nothing staged.
class SceneLoaderHarness {
  public:
    explicit SceneLoaderHarness(const std::filesystem::path& contentDirectory);
    ~SceneLoaderHarness();
    SceneLoaderHarness(const SceneLoaderHarness&) = delete;
    SceneLoaderHarness& operator=(const SceneLoaderHarness&) = delete;

    std::string run(std::string_view sceneText);

  private:
    std::unique_ptr<platform::HeadlessRuntime> runtime_;
};

/// Bytes found as the preferences database when the game starts. Promise: the store
/// always ends up saving to disk; a file it cannot use is moved aside byte for byte and
/// replaced by a fresh one; a file it accepts keeps its entries and takes new ones.
///
/// An input holding kWalSeparator is split there: the bytes before are the database, the
/// bytes after its write-ahead log (prefs.sqlite-wal), as a killed game leaves them.
class PrefsOpenHarness {
  public:
    static constexpr std::string_view kWalSeparator = "\n#KERBSIDE-WAL#\n";

    /// `scratch` is emptied and reused by every run.
    explicit PrefsOpenHarness(std::filesystem::path scratch);
    ~PrefsOpenHarness();
    PrefsOpenHarness(const PrefsOpenHarness&) = delete;
    PrefsOpenHarness& operator=(const PrefsOpenHarness&) = delete;

    std::string run(std::string_view fileBytes);

  private:
    std::filesystem::path scratch_;
};

/// A script for the automation driver: each line is one request to a fresh headless game
/// on the given content. Promise: every request gets one JSON object answer with a
/// boolean "ok" ("error" naming the problem when false), and handleLine never throws.
/// Once the game has run 1,000,000 frames the rest of the script is not played.
class AutomationHarness {
  public:
    explicit AutomationHarness(std::filesystem::path contentDirectory);
    std::string run(std::string_view script);

  private:
    std::filesystem::path contentDirectory_;
};

}  // namespace fuzzing
