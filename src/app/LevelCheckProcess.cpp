/*
 * Checks an editor level by letting the autopilot drive it in a separate process, so that the
 * editor need not wait. The installed starter creates a ChildCheck, which writes the level to a
 * temporary file, starts the program on it and gathers its output through a pipe. verifyLevelFile
 * plays such a file and builds the JSON report whose keys poll reads, so the two must change
 * together. resaveLevelCatalogue is a job of its own that passes each entry of a catalogue through
 * LevelDocument and writes it back.
 */
#include "app/LevelCheckProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "app/Autopilot.h"
#include "editor/CanonicalJson.h"
#include "editor/LevelCheck.h"
#include "editor/LevelDocument.h"
#include "editor/TestDriveScene.h"
#include "platform/core/AtomicFile.h"

extern char** environ;

namespace kerbside {
namespace {

// One check and the child process that runs it. Failures handled in the constructor are stored in
// result_ rather than thrown, so the caller learns of them from poll. A positive pid_ means a
// child still to be reaped, and a non-negative out_ a pipe end still to be closed.
class ChildCheck : public editor::LevelCheck {
  public:
    ChildCheck(const std::filesystem::path& program, const std::filesystem::path& content,
               const std::string& levelText, int car) {
        // The process id keeps two running programs apart and the counter keeps checks within one
        // program apart, as in "kerbside-check-4711-0.json" and then "kerbside-check-4711-1.json".
        static std::atomic<int> counter{0};
        file_ =
            std::filesystem::temp_directory_path() / ("kerbside-check-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(counter++) + ".json");
        std::string error;
        if (!platform::writeFileAtomically(file_, levelText, &error)) {
            result_ = editor::LevelCheckResult{false, 0, 0, 0,
                                               "the level could not be handed over: " + error};
            return;
        }
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            result_ = editor::LevelCheckResult{false, 0, 0, 0, "no pipe for the check"};
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe's write end, and its input is /dev/null so
        // that it cannot take input meant for the parent. Standard error stays shared.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        std::vector<std::string> args = {program.string(), "--headless",    "--verify-level",
                                         file_.string(),   "--car",         std::to_string(car),
                                         "--content-dir",  content.string()};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay unchanged until posix_spawn has
        // returned.
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int spawned =
            posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its own write end: while it stayed open, read would never
        // report the end of the output and poll would never finish.
        close(pipeFds[1]);
        out_ = pipeFds[0];
        // Lets poll return at once when the child has written nothing new.
        fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
        if (spawned != 0) {
            // After a failed spawn the value of pid_ is unspecified; -1 keeps the destructor from
            // signalling some other process.
            pid_ = -1;
            result_ = editor::LevelCheckResult{false, 0, 0, 0, "the check could not be started"};
        }
    }

    // A check dropped early is killed first and then waited for, so the wait is short and no
    // zombie remains. The file is removed last, when the child can no longer be reading it.
    ~ChildCheck() override {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) {
            close(out_);
        }
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }

    // Meant to be called repeatedly: nullopt means the check is still running. Once there is a
    // result it is kept, and later calls return it without touching the pipe or the process again.
    std::optional<editor::LevelCheckResult> poll() override {
        if (result_) {
            return result_;
        }
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n > 0) {
                // The report may arrive in pieces spread over several calls, so it is collected
                // here and parsed only after the output has ended.
                output_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                break;  // the child closed its output: it is done
            }
            return std::nullopt;  // nothing yet (EAGAIN)
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        // The child has been reaped and its id may be reused, so the destructor must not signal
        // it.
        pid_ = -1;
        const auto report = nlohmann::json::parse(output_, nullptr, false);
        if (!report.is_object()) {
            result_ = editor::LevelCheckResult{false, 0, 0, 0, "the check ended without a report"};
        } else {
            // A missing key takes the default given here, so a report without "won" counts as not
            // won.
            result_ =
                editor::LevelCheckResult{report.value("won", false), report.value("seconds", 0.0),
                                         report.value("fuelLeft", 0.0), report.value("life", 0.0),
                                         report.value("failure", "")};
        }
        return result_;
    }

  private:
    std::filesystem::path file_;
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
    std::optional<editor::LevelCheckResult> result_;
};

}  // namespace

void useLevelCheckProcess(std::filesystem::path program, std::filesystem::path content) {
    // Both paths are captured by value, since the starter is called after this function has
    // returned.
    editor::setLevelCheckStarter([program, content](const std::string& levelText, int car) {
        return std::make_unique<ChildCheck>(program, content, levelText, car);
    });
}

std::string verifyLevelFile(platform::Engine& engine, const std::filesystem::path& file, int car) {
    // Starts out as a lost run with zero figures, so the report has its full set of numbers even
    // when the level cannot be loaded.
    nlohmann::json report = {{"won", false}, {"seconds", 0.0}, {"fuelLeft", 0.0}, {"life", 0.0}};
    const auto text = platform::readWholeFile(file);
    std::string error;
    const auto doc = text ? editor::LevelDocument::fromText(*text, error) : std::nullopt;
    if (!doc) {
        report["failure"] =
            text ? "the level cannot be read: " + error : "the level file cannot be read";
        return report.dump();
    }
    const editor::Json entry = doc->savedEntry();
    // Hands over the level from the file, where setupGame's callback asks an editor session. The
    // entry is captured by value.
    editor::registerTestDriveScene(engine, [entry](platform::Engine&) { return entry; });
    PlayOptions options;
    options.car = car;
    options.scene = editor::kTestDriveScene;
    // The route comes from the same entry that the scene is given, so the autopilot and the scene
    // work from one level.
    const LevelRun run = playLevel(engine, levelRouteOf(entry.dump(), 0), options);
    report["won"] = run.won;
    report["seconds"] = run.seconds;
    report["fuelLeft"] = run.fuelLeft;
    report["life"] = run.playerLife;
    report["failure"] = run.failure;
    return report.dump();
}

// Returns an empty text on success and otherwise the reason for the failure.
std::string resaveLevelCatalogue(const std::filesystem::path& file) {
    const auto text = platform::readWholeFile(file);
    if (!text) {
        return file.string() + " cannot be read";
    }
    editor::Json catalogue = editor::Json::parse(*text, nullptr, false);
    if (!catalogue.is_object() || !catalogue.contains("entries") ||
        !catalogue["entries"].is_array()) {
        return file.string() + " is not a catalogue";
    }
    for (std::size_t i = 0; i < catalogue["entries"].size(); ++i) {
        std::string error;
        const auto doc = editor::LevelDocument::fromJson(catalogue["entries"][i], error);
        if (!doc) {
            return file.string() + ": entry " + std::to_string(i) + ": " + error;
        }
        // Changes only the copy in memory. The file is written after the loop, so an entry that
        // fails, even the last one, leaves the catalogue on disk as it was.
        catalogue["entries"][i] = doc->savedEntry();
    }
    std::string error;
    if (!platform::writeFileAtomically(file, editor::canonicalJson(catalogue) + "\n", &error)) {
        return error;
    }
    return "";
}

}  // namespace kerbside
