/*
 * Starts the kerbside binary as a child process and gives tests control over its streams and its
 * end. KerbsideProcess holds a conversation over two pipes: send() writes to the child's input,
 * readLine() takes lines from its output through buffer_, and error output goes to a file.
 * runKerbside() instead connects files to all three streams and returns their contents once the
 * child has ended. Both go through spawn(), waitBounded() and statusOf(). A child can be reaped
 * only once, so KerbsideProcess stores the result in status_, and waiting, killing and destruction
 * check it first.
 */
#include "KerbsideProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace reliability {
namespace {

namespace fs = std::filesystem;

// Takes the error code from errno, so call it directly after the failed system call.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Starts the binary with the given descriptors as its standard streams. Everything the
// child needs is prepared before fork(), so the child only calls what is safe there.
pid_t spawn(const std::vector<std::string>& args, int in, int out, int err,
            const std::optional<fs::path>& workingDirectory) {
    const std::string binary = kerbsideBinary().string();
    std::vector<std::string> argvStrings;
    argvStrings.push_back(binary);
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    // These pointers refer into argvStrings, which must not change from here on. Arguments {"a",
    // "b"} become binary, a, b and the null pointer that execv needs as its end mark.
    std::vector<char*> argv;
    for (std::string& a : argvStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const std::string cwd = workingDirectory ? workingDirectory->string() : std::string();

    const pid_t pid = ::fork();
    if (pid < 0) {
        fail("fork");
    }
    if (pid == 0) {
        // dup2 leaves close-on-exec off on the copies, so the standard streams survive execv while
        // the descriptors opened with O_CLOEXEC close. Exit code 126 reports a failed setup and
        // 127 a failed execv. _exit skips the exit handlers and stream buffers inherited from the
        // parent.
        if (::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0 || (!cwd.empty() && ::chdir(cwd.c_str()) != 0)) {
            ::_exit(126);
        }
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

int openForWriting(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        fail("open " + file.string());
    }
    return fd;
}

// Decodes a raw wait status; code has a meaning only when signalled is false. A child ending with
// exit(3) gives code 3, one killed by SIGKILL gives signalled with signal 9.
ExitStatus statusOf(int raw) {
    ExitStatus s;
    if (WIFSIGNALED(raw)) {
        s.signalled = true;
        s.signal = WTERMSIG(raw);
    } else {
        s.code = WEXITSTATUS(raw);
    }
    return s;
}

// Waits for the process to end; one still running at the deadline is killed, which the
// caller sees as the signal.
int waitBounded(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int raw = 0;
    for (;;) {
        // WNOHANG returns 0 while the child is running. Asking before looking at the clock means
        // an already ended child is reported even with a timeout of zero.
        const pid_t done = ::waitpid(pid, &raw, WNOHANG);
        if (done == pid) {
            return raw;
        }
        if (done < 0 && errno != EINTR) {
            fail("waitpid");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            // The blocking wait reaps the killed child. If it ended by itself just before the
            // signal, raw holds its own exit status instead.
            while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
            }
            return raw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Writing to a process that has just been killed must be an error, not our death.
void ignoreSigpipe() {
    static std::atomic<bool> done{false};
    if (!done.exchange(true)) {
        ::signal(SIGPIPE, SIG_IGN);
    }
}

}  // namespace

fs::path kerbsideBinary() {
    return fs::path(KERBSIDE_BIN_DIR) / "kerbside";
}

std::string ExitStatus::describe() const {
    return signalled ? "killed by signal " + std::to_string(signal)
                     : "exit code " + std::to_string(code);
}

KerbsideProcess::KerbsideProcess(const std::vector<std::string>& args, fs::path stderrFile,
                                 std::optional<fs::path> workingDirectory) {
    ignoreSigpipe();
    int inPipe[2];
    int outPipe[2];
    // Close-on-exec keeps the child from inheriting our end of its input pipe; with a copy of its
    // own it would never see end of input after closeInput().
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    const int err = openForWriting(stderrFile);
    // The child's pipe ends are closed here once it has its copies. An open write end in this
    // process would stop readLine() from ever seeing the end of the output.
    pid_ = spawn(args, inPipe[0], outPipe[1], err, workingDirectory);
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(err);
    in_ = inPipe[1];
    out_ = outPipe[0];
}

// A child that was not waited for is killed and reaped here, so none outlives its object or stays
// a zombie.
KerbsideProcess::~KerbsideProcess() {
    if (!status_) {
        kill();
    }
    closeInput();
    if (out_ >= 0) {
        ::close(out_);
    }
}

// Adds the newline and repeats until all bytes are out, since write may accept only part of them.
// Returns false once the process has closed its input or closeInput() has run; the ignored SIGPIPE
// is what turns the first case into an error return.
bool KerbsideProcess::send(const std::string& line) {
    const std::string framed = line + "\n";
    std::size_t written = 0;
    while (written < framed.size()) {
        const ssize_t n = ::write(in_, framed.data() + written, framed.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// One read may bring several lines or a part of one: after "a\nb" this returns "a" and keeps "b"
// in buffer_ until its newline arrives. An empty result means the time ran out, polling or reading
// failed, or the output ended.
std::optional<std::string> KerbsideProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const std::size_t end = buffer_.find('\n'); end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        // Recomputed on each round, so output arriving in small pieces cannot stretch the total
        // wait. Less than a millisecond rounds down to 0 and counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{out_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;  // the process closed its output
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

void KerbsideProcess::closeInput() {
    if (in_ >= 0) {
        ::close(in_);
        // The -1 makes a second call harmless, as when the destructor follows finish(), and keeps
        // a reused descriptor number from being closed.
        in_ = -1;
    }
}

ExitStatus KerbsideProcess::waitFor(std::chrono::milliseconds timeout) {
    // After the first wait the stored status is returned and the timeout no longer matters.
    if (!status_) {
        status_ = statusOf(waitBounded(pid_, timeout));
    }
    return *status_;
}

ExitStatus KerbsideProcess::finish(std::chrono::milliseconds timeout) {
    // Closing comes first because a process that reads to the end of its input would otherwise run
    // until the timeout kills it.
    closeInput();
    return waitFor(timeout);
}

void KerbsideProcess::kill() {
    // Once the child is reaped the system may give its pid to another process, so no signal may be
    // sent after that.
    if (status_) {
        return;
    }
    ::kill(pid_, SIGKILL);
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    status_ = statusOf(raw);
}

// Files take any amount of output without a reader, so the child cannot block on a full pipe while
// this function waits for it.
RunResult runKerbside(const std::vector<std::string>& args, const std::string& input,
                      const fs::path& scratch, std::optional<fs::path> workingDirectory,
                      std::chrono::milliseconds timeout) {
    const fs::path inFile = scratch / "stdin.txt";
    const fs::path outFile = scratch / "stdout.txt";
    const fs::path errFile = scratch / "stderr.txt";
    writeFile(inFile, input);
    const int in = ::open(inFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        fail("open " + inFile.string());
    }
    const int out = openForWriting(outFile);
    const int err = openForWriting(errFile);
    const pid_t pid = spawn(args, in, out, err, workingDirectory);
    ::close(in);
    ::close(out);
    ::close(err);
    const int raw = waitBounded(pid, timeout);
    return RunResult{statusOf(raw), readFile(outFile), readFile(errFile)};
}

ScratchDir::ScratchDir(const std::string& name) {
    static int counter = 0;
    // The pid separates test processes running at once and the counter separates directories
    // within one, as in kerbside-x-1234-1 and kerbside-x-1234-2. Leftovers of an earlier process
    // with the same pid are removed first.
    path_ = fs::temp_directory_path() / ("kerbside-" + name + "-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(++counter));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing a filesystem error out of
    // the destructor.
    fs::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace reliability
