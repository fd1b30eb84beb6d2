#pragma once
// One running game per data directory.
//
// A game keeps the saved values it has read in memory and writes back what it changes, so
// two games on one directory would overwrite each other's progress (two wins at once
// adding up to one reward). The first game to start takes flock(LOCK_EX) on `kerbside.lock`
// in the directory and holds it for the life of the process; a game started while it is
// held is refused before it opens anything else there. The kernel releases the lock when
// the process ends, however it ends (a crash, a kill), so a game started after the first
// has gone always gets it: scripts that run games one after another are not affected. The
// file stays behind; it holds the holder's process id, for the refusal's message.
//
// flock rather than fcntl locks: an fcntl lock belongs to the process and vanishes when any
// descriptor of the file is closed; a flock lock belongs to this one open file.
//
// Where no lock can be had because the directory cannot be created or written (read-only,
// not a directory) and holds no lock file that could be locked read-only, the status is
// Unavailable and the game goes on: its preferences store meets the same problem, cannot
// save either, and says so.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class DataDirectoryLock {
  public:
    /// Name of the lock file inside the data directory.
    static constexpr std::string_view kFileName = "kerbside.lock";

    enum class Status {
        Held,         // this process holds the directory until the object goes
        InUse,        // another running process holds it
        Unavailable,  // no lock could be taken (see above)
    };

    /// Tries, without waiting, to take the lock on `directory`, creating the directory
    /// (owner-only, as the preferences store does) when it is missing.
    explicit DataDirectoryLock(const std::filesystem::path& directory);
    /// Releases the lock.
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    Status status() const { return status_; }
    /// InUse: a sentence for the player naming the directory, and the other process when
    /// its id is known. Unavailable: why no lock was taken. Held: empty.
    const std::string& message() const { return message_; }

  private:
    int fd_ = -1;
    Status status_ = Status::Unavailable;
    std::string message_;
};

}  // namespace platform
