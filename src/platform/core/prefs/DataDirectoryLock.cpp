#include "platform/core/DataDirectoryLock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <system_error>

#include "OwnerOnlyDirectory.h"

namespace platform {
namespace {

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

// The process id the holder wrote into the lock file, or 0 when there is none to read or
// it names no living process (a holder that could not write it leaves an older one there).
pid_t holderOf(int fd) {
    std::array<char, 32> text{};
    const ssize_t n = ::pread(fd, text.data(), text.size() - 1, 0);
    pid_t pid = 0;
    if (n > 0) {
        std::from_chars(text.data(), text.data() + n, pid);
    }
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM) ? pid : 0;
}

// Best effort: a lock file that cannot be written still locks.
void writeHolder(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        static_cast<void>(::pwrite(fd, text.data(), text.size(), 0));
    }
}

}  // namespace

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory) {
    std::string error;
    if (!createOwnerOnlyDirectory(directory, error)) {
        message_ = "the data folder " + quoted(directory) + " cannot be used (" + error + ")";
        return;
    }
    const std::filesystem::path file = directory / kFileName;
    bool writable = true;
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd_ < 0) {
        const int cause = errno;
        // A read-only folder may still hold the file from an earlier run: it locks as well.
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        writable = false;
        if (fd_ < 0) {
            message_ = "cannot open " + quoted(file) + ": " + errnoText(cause);
            return;
        }
    }
    int rc = 0;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        status_ = Status::Held;
        if (writable) {
            writeHolder(fd_);
        }
        return;
    }
    const int cause = errno;
    if (cause == EWOULDBLOCK) {
        status_ = Status::InUse;
        const pid_t holder = holderOf(fd_);
        message_ = "the data folder " + quoted(directory) +
                   " is in use by another running Kerbside" +
                   (holder != 0 ? " (process " + std::to_string(holder) + ")" : "") +
                   "; close that game first, or give this one another --data-dir";
    } else {
        message_ = "cannot lock " + quoted(file) + ": " + errnoText(cause);
    }
    ::close(fd_);
    fd_ = -1;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
