/*
 * Tries to take the data folder's lock and turns the outcome into either an object for the caller
 * to keep or a null pointer that tells it to stop.
 */
#include "DataFolderLock.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace kerbside {

std::unique_ptr<platform::DataDirectoryLock> lockDataFolder(
    const std::filesystem::path& directory) {
    auto lock = std::make_unique<platform::DataDirectoryLock>(directory);
    switch (lock->status()) {
        case platform::DataDirectoryLock::Status::Held:
            break;
        case platform::DataDirectoryLock::Status::InUse:
            std::fprintf(stderr, "kerbside: %s\n", lock->message().c_str());
            return nullptr;
        case platform::DataDirectoryLock::Status::Unavailable:
            platform::log::warning("The data folder could not be locked (" + lock->message() +
                                   "); a second game started on it would not be stopped.");
            break;
    }
    // Also reached for Unavailable, so a non-null result does not prove that the folder is locked.
    return lock;
}

}  // namespace kerbside
