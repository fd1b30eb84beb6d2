/*
 * Plays one input through the scene loader, the preferences store or the automation session, and
 * turns the first broken promise into a sentence. The scene harness keeps one engine for all its
 * runs, so each run has to hand it back empty. A preferences run instead rebuilds its folder, and
 * an automation run builds a new runtime. Each run has a log capture in place before it touches
 * the engine, store or session. Values are compared by type and bits, because == would miss a lost
 * sign of zero and reject a NaN that came back intact.
 */
#include "FuzzHarness.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <variant>
#include <vector>

#include "app/GameContent.h"
#include "platform/automation/AutomationSession.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SqlitePrefs.h"
#include "platform/core/TypeRegistry.h"
#include "platform/headless/HeadlessRuntime.h"
#include "vehicle/VehicleAutomation.h"

namespace fuzzing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every message of a run, so promises about what is logged can be checked and the
// fuzzer's output is not flooded.
class LogCapture {
  public:
    // The callback holds `this`, so a capture has to stay at one address for its whole life.
    // Messages below Error are dropped here.
    LogCapture()
        : sink_([this](platform::log::Level level, std::string_view message) {
              if (level == platform::log::Level::Error) {
                  errors.emplace_back(message);
              }
          }) {}
    // Declared before sink_ so that it exists before the first message can arrive and is destroyed
    // only after the sink is gone.
    std::vector<std::string> errors;

  private:
    platform::log::ScopedSink sink_;
};

// Drops whatever a build left staged, also when the build throws what it must not.
class StagingGuard {
  public:
    explicit StagingGuard(platform::Engine& engine) : engine_(engine) { engine_.beginStaging(); }
    // A build may already have ended the staging itself, so it is aborted only if still open.
    ~StagingGuard() {
        if (engine_.staging()) {
            engine_.abortStaging();
        }
    }
    StagingGuard(const StagingGuard&) = delete;
    StagingGuard& operator=(const StagingGuard&) = delete;

  private:
    platform::Engine& engine_;
};

std::string readBytes(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, so a caller that must tell missing
    // from empty has to check existence as well.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    // The stream closes on return, so the bytes are written out before a store opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Entries by key, with floats compared by their bits (a NaN or -0.0 must come back as it
// went in).
using EntryMap = std::map<std::string, std::variant<std::int32_t, std::uint32_t>>;

// The variant also compares which alternative it holds, so the integer 0 and the float 0.0f, whose
// bits are 0 too, stay different. If a key came twice, the later entry would win.
EntryMap entryMap(const std::vector<platform::PrefEntry>& entries) {
    EntryMap map;
    for (const platform::PrefEntry& e : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) {
            map[e.key] = *i;
        } else {
            map[e.key] = std::bit_cast<std::uint32_t>(std::get<float>(e.value));
        }
    }
    return map;
}

std::vector<fs::path> setAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    const std::string prefix = std::string(platform::SqlitePrefs::kFileName) + ".corrupt-";
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A database moved aside together with its log must count as one file, so the companions
        // are left out.
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with(prefix) && !companion) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::string firstOf(const std::vector<std::string>& messages) {
    return messages.empty() ? std::string("nothing logged") : messages.front();
}

// The session bounds each request ("frames" runs at most 1,000,000), but not a script of
// many; past this many frames the rest of a script is not played, so that one input stays
// within the fuzzer's time limit.
constexpr std::uint64_t kAutomationFrameBudget = 1'000'000;

constexpr const char* kProbeInt = "FuzzProbeInt";
// The value saved under this key is -0.0f, which == calls equal to 0.0f; only the comparison of
// bits notices a store that drops the sign.
constexpr const char* kProbeFloat = "FuzzProbeFloat";
constexpr std::int32_t kProbeIntValue = 4242;
constexpr float kProbeFloatValue = -0.0f;

// Equal values of equal types all the way down, a float's sign of zero included.
bool sameJson(const json& a, const json& b) {
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case json::value_t::object: {
            if (a.size() != b.size()) {
                return false;
            }
            // Objects keep their keys sorted, so walking both in step pairs equal keys whatever
            // their order in the text. The size check above keeps `other` from running past its
            // end.
            for (auto it = a.begin(), other = b.begin(); it != a.end(); ++it, ++other) {
                if (it.key() != other.key() || !sameJson(it.value(), other.value())) {
                    return false;
                }
            }
            return true;
        }
        case json::value_t::array: {
            if (a.size() != b.size()) {
                return false;
            }
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!sameJson(a[i], b[i])) {
                    return false;
                }
            }
            return true;
        }
        case json::value_t::number_float: {
            const double x = a.get<double>();
            const double y = b.get<double>();
            // Comparing bytes tells 0.0 from -0.0, which == does not.
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default:
            return a == b;
    }
}

}  // namespace

// --- Scene files ---------------------------------------------------------------------------

SceneLoaderHarness::SceneLoaderHarness(const fs::path& contentDirectory)
    : runtime_(std::make_unique<platform::HeadlessRuntime>()) {
    LogCapture quiet;
    kerbside::setupGame(runtime_->engine(), contentDirectory);
}

// Defined here because the header only declares HeadlessRuntime, and unique_ptr needs the complete
// type to delete it.
SceneLoaderHarness::~SceneLoaderHarness() = default;

std::string fastParseMismatch(std::string_view text) {
    const std::optional<json> fast = platform::parseJsonFast(text);
    // The check goes one way: the fast parser may decline any text, valid or not, without that
    // being a mismatch.
    if (!fast) {
        return {};
    }
    json thorough;
    try {
        thorough = json::parse(text);
    } catch (const json::exception& e) {
        return std::string("the fast parser read a text the thorough one rejects: ") + e.what();
    }
    if (!sameJson(*fast, thorough)) {
        return "the fast parser read " + fast->dump() + ", the thorough one " + thorough.dump();
    }
    return {};
}

std::string SceneLoaderHarness::run(std::string_view sceneText) {
    if (std::string mismatch = fastParseMismatch(sceneText); !mismatch.empty()) {
        return mismatch;
    }
    LogCapture quiet;
    platform::Engine& engine = runtime_->engine();
    {
        // The inner block ends the guard before the engine is inspected below. It also cleans up
        // on the early return and when another exception passes through.
        StagingGuard staging(engine);
        try {
            platform::SceneLoader::buildFromText(engine, sceneText, "scenes/Fuzz.json");
        } catch (const platform::ContentError& e) {
            // Any ".json" name satisfies this, not just the scene name passed in.
            if (std::string_view(e.what()).find(".json") == std::string_view::npos) {
                return std::string("a content error does not name its file: ") + e.what();
            }
        }
    }
    // The next input is built into the same engine, so a leftover object would affect its result.
    if (engine.staging() || !engine.stagedRoots().empty() || !engine.roots().empty()) {
        return "objects of a thrown-away scene were left in the engine";
    }
    return {};
}

// --- The preferences file ------------------------------------------------------------------

PrefsOpenHarness::PrefsOpenHarness(fs::path scratch) : scratch_(std::move(scratch)) {}

PrefsOpenHarness::~PrefsOpenHarness() {
    // With an error code the removal reports failure instead of throwing, as a destructor must not
    // throw; a failure is ignored.
    std::error_code ec;
    fs::remove_all(scratch_, ec);
}

std::string PrefsOpenHarness::run(std::string_view fileBytes) {
    // Files of the previous input have to go first: an old set-aside database would be counted as
    // this run's.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    const fs::path database = scratch_ / platform::SqlitePrefs::kFileName;
    fs::path wal = database;
    wal += "-wal";

    std::string_view databaseBytes = fileBytes;
    std::string_view walBytes;
    // Splits at the first separator; a later one stays in the log bytes. For "AB", the 16-byte
    // separator and "CD", split is 2, the database is "AB" and the log starts at byte 18. A
    // separator at the very end still writes an empty log file.
    const std::size_t split = fileBytes.find(kWalSeparator);
    const bool hasWal = split != std::string_view::npos;
    if (hasWal) {
        databaseBytes = fileBytes.substr(0, split);
        walBytes = fileBytes.substr(split + kWalSeparator.size());
        writeBytes(wal, walBytes);
    }
    writeBytes(database, databaseBytes);

    LogCapture log;
    EntryMap expected;
    {
        // The block closes this store before its files are examined and before a second store
        // opens the same folder.
        platform::SqlitePrefs prefs(scratch_);
        if (!prefs.isPersistent()) {
            return "a file in a writable folder left the preferences in memory: " +
                   firstOf(log.errors);
        }
        // What the store itself reports after opening is the baseline, read before the probes are
        // added.
        expected = entryMap(prefs.all());
        prefs.setInt(kProbeInt, kProbeIntValue);
        prefs.setFloat(kProbeFloat, kProbeFloatValue);
    }
    // Overwrites as the store does, so an input that already holds a probe key, even with the
    // other type, still compares equal.
    expected[kProbeInt] = kProbeIntValue;
    expected[kProbeFloat] = std::bit_cast<std::uint32_t>(kProbeFloatValue);

    const std::vector<fs::path> asides = setAsideFiles(scratch_);
    if (asides.size() > 1) {
        return "one bad file was set aside " + std::to_string(asides.size()) + " times";
    }
    if (asides.size() == 1) {
        if (readBytes(asides.front()) != databaseBytes) {
            return "the set-aside database does not hold the bytes it had";
        }
        if (hasWal) {
            fs::path asideWal = asides.front();
            asideWal += "-wal";
            // The existence check matters when the log was empty, since a missing file would read
            // back as the same empty bytes.
            if (!fs::exists(asideWal) || readBytes(asideWal) != walBytes) {
                return "the write-ahead log of a set-aside database was not kept with it";
            }
        }
        if (log.errors.size() != 1 || log.errors.front().find("moved it to") == std::string::npos) {
            return "a set-aside file was not reported in one message: " + firstOf(log.errors);
        }
        // The two entries are the probes just added; a third would have come from the file that
        // was moved away.
        if (expected.size() != 2) {
            return "a fresh store started with entries of the file it replaced";
        }
    } else if (!log.errors.empty()) {
        return "an accepted file logged an error: " + firstOf(log.errors);
    }

    // Both stores log into the same capture, and a set-aside has already left one error there, so
    // only growth of the count means that reopening failed.
    const std::size_t errorsBefore = log.errors.size();
    platform::SqlitePrefs reopened(scratch_);
    if (log.errors.size() != errorsBefore) {
        return "reopening what the store saved logged an error: " + log.errors.back();
    }
    if (!reopened.isPersistent()) {
        return "the store could not reopen what it saved";
    }
    // Compared with the earlier count, not with zero, because a file set aside at the first open
    // is still in the folder.
    if (setAsideFiles(scratch_).size() != asides.size()) {
        return "the store set aside a file it wrote itself";
    }
    if (entryMap(reopened.all()) != expected) {
        return "the entries read back after reopening differ from those saved";
    }
    return {};
}

// --- The automation protocol ---------------------------------------------------------------

AutomationHarness::AutomationHarness(fs::path contentDirectory)
    : contentDirectory_(std::move(contentDirectory)) {}

std::string AutomationHarness::run(std::string_view script) {
    // Comes before the runtime so that it also outlives it and catches what is logged during
    // teardown.
    LogCapture quiet;
    platform::HeadlessRuntime runtime;
    kerbside::setupGame(runtime.engine(), contentDirectory_);
    platform::AutomationSession session(runtime);
    platform::registerVehicleAutomation(session);

    std::size_t start = 0;
    // `<=` lets an empty script or a trailing newline give one last empty line, which is skipped.
    // For "a\nb" start goes 0, 2, 4 and the loop ends at 4 > 3. The frame budget is tested only
    // between requests, so one begun just below it still runs in full.
    while (start <= script.size() && !session.quitRequested() &&
           runtime.engine().frameCount() < kAutomationFrameBudget) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) {
            end = script.size();
        }
        std::string_view line = script.substr(start, end - start);
        start = end + 1;
        // Framed as the line loop frames it.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        const json answer = session.handleLine(line);
        // The order matters: on a const object, operator[] with an absent key is undefined, so
        // contains() has to come first.
        if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) {
            return "an answer has no boolean \"ok\"";
        }
        if (!answer["ok"].get<bool>() &&
            (!answer.contains("error") || !answer["error"].is_string() ||
             answer["error"].get<std::string>().empty())) {
            return "a refused request has no \"error\" sentence";
        }
        // What the loop writes; it must not throw on any answer (invalid UTF-8 included).
        static_cast<void>(answer.dump(-1, ' ', false, json::error_handler_t::replace));
    }
    return {};
}

}  // namespace fuzzing
