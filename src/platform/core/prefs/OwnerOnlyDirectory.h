#pragma once
// The data directory's creation, shared by the preferences store and the data directory's
// lock, which may each be the first to need the directory.

#include <filesystem>
#include <string>

namespace platform {

/// Creates `directory` and any missing parents with mode 0700 (less whatever the umask
/// removes). Existing directories keep their mode: they may be shared, like ~/.local/share.
/// Two processes creating it at once both succeed. False, with `error` set to a phrase
/// naming the path at fault, when it cannot be had.
bool createOwnerOnlyDirectory(const std::filesystem::path& directory, std::string& error);

}  // namespace platform
