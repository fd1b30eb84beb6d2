#pragma once
// The kerbside binary as a child process on pipes, for tests that must see what a player
// would: exit codes, signals, the messages on standard error, files left on disk.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

/// The game binary next to the tests' build.
std::filesystem::path kerbsideBinary();

/// How a process ended.
struct ExitStatus {
    bool signalled = false;
    int code = -1;   ///< the exit code when not signalled
    int signal = 0;  ///< the signal when signalled
    std::string describe() const;
};

/// A running kerbside: requests go in on standard input, answers come back on standard
/// output a line at a time, standard error goes to a file to read afterwards.
class KerbsideProcess {
  public:
    KerbsideProcess(const std::vector<std::string>& args, std::filesystem::path stderrFile,
                    std::optional<std::filesystem::path> workingDirectory = std::nullopt);
    ~KerbsideProcess();
    KerbsideProcess(const KerbsideProcess&) = delete;
    KerbsideProcess& operator=(const KerbsideProcess&) = delete;

    /// Writes one request line; false when the process has gone.
    bool send(const std::string& line);
    /// The next answer line, or nothing if none comes within `timeout` (or the process
    /// closed its output).
    std::optional<std::string> readLine(
        std::chrono::milliseconds timeout = std::chrono::seconds(30));
    /// Closes standard input (end of requests) and waits for the exit.
    ExitStatus finish(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    /// SIGKILL, then reaps it.
    void kill();

    pid_t pid() const { return pid_; }

  private:
    ExitStatus waitFor(std::chrono::milliseconds timeout);
    void closeInput();

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::optional<ExitStatus> status_;
};

struct RunResult {
    ExitStatus status;
    std::string out;
    std::string err;
};
/// Runs kerbside to the end with `input` on standard input (files in `scratch` carry the
/// streams); one still running after `timeout` is killed.
RunResult runKerbside(const std::vector<std::string>& args, const std::string& input,
                      const std::filesystem::path& scratch,
                      std::optional<std::filesystem::path> workingDirectory = std::nullopt,
                      std::chrono::milliseconds timeout = std::chrono::seconds(120));

/// A fresh folder under the system's temporary directory, removed with the object.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace reliability
