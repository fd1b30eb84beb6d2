/*
 * Replaces a regular file so that a reader finds either the old content or the new, and reads a
 * file back whole. writeFileAtomically puts the bytes in a fresh file beside the target, flushes
 * them, and renames it over the target; a target that exists but is not a regular file is written
 * in place instead. Write failures are passed along as errno values until fail() turns them into a
 * sentence.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

bool fail(std::string* error, const fs::path& file, int errorNumber) {
    if (error != nullptr) {
        *error = "cannot write " + file.string() + ": " + std::strerror(errorNumber);
    }
    return false;
}

// Writes all of `bytes`; the errno of the first write that fails, or 0.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // write() may take only part of the bytes; dropping what was written, say 4096 of 10000,
        // leaves 5904 for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

bool writeInPlace(const fs::path& file, std::string_view bytes, std::string* error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return fail(error, file, errno);
    }
    const int written = writeAll(fd, bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (written != 0 || closed != 0) {
        return fail(error, file, written != 0 ? written : closed);
    }
    return true;
}

// A new, empty file beside `file` that nothing else can have opened.
int createPartFile(const fs::path& file, fs::path& part) {
    static std::atomic<unsigned> sequence{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Kept in the target's own directory because rename() cannot cross file systems; the
        // process id and the counter keep names apart between processes and threads.
        part = file.parent_path() / ("." + file.filename().string() + ".part-" +
                                     std::to_string(::getpid()) + "-" + std::to_string(sequence++));
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; other failures return -1 with errno
        // still set for the caller.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool writeFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        // Resolving the link first makes the rename replace the file it points to, and not the
        // link itself.
        target = fs::canonical(file, ec);
        if (ec) {
            return fail(error, file, ec.value());
        }
    }
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return writeInPlace(target, bytes, error);
    }
    fs::path part;
    const int fd = createPartFile(target, part);
    if (fd < 0) {
        return fail(error, file, errno);
    }
    int problem = writeAll(fd, bytes);
    // Flushed before the rename, so the target's name is not given to data still waiting to reach
    // the disk.
    if (problem == 0 && ::fsync(fd) != 0) {
        problem = errno;
    }
    // Closed even after a failed write, and the first problem is kept over a later one.
    if (::close(fd) != 0 && problem == 0) {
        problem = errno;
    }
    if (problem == 0 && ::rename(part.c_str(), target.c_str()) != 0) {
        problem = errno;
    }
    if (problem != 0) {
        ::unlink(part.c_str());
        return fail(error, file, problem);
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* problem) {
    const auto failed = [problem](const char* what) {
        if (problem != nullptr) {
            *problem = what;
        }
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return failed("cannot open the file");
    }
    std::string text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // If the file shrank from 100 to 60 bytes since its size was taken, gcount() is 60 and the
        // zero padding is cut off.
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever the size said (a file still growing, a size it cannot tell), read to the end.
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return failed("cannot read the file");
    }
    return text;
}

}  // namespace platform
