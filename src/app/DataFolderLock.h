#pragma once
// The launcher's side of the data folder's lock: a second game on a folder that a running
// game holds is refused at once, before it reads or writes anything there.

#include <filesystem>
#include <memory>

#include "platform/core/DataDirectoryLock.h"

namespace kerbside {

/// Exit code of a game refused because another running game holds its data folder.
inline constexpr int kExitDataFolderInUse = 3;

/// Takes the lock on `directory`, to be held for as long as the game runs. Returns null,
/// having said why on standard error, when another running game holds the folder. A lock
/// that cannot be taken at all (a read-only folder, say) is logged as a warning and the
/// game goes on: its preferences store then reports that nothing can be saved.
std::unique_ptr<platform::DataDirectoryLock> lockDataFolder(const std::filesystem::path& directory);

}  // namespace kerbside
