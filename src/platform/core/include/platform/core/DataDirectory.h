#pragma once
// Where the game keeps the player's data (preferences, progress) between runs.

#include <filesystem>
#include <functional>

namespace platform {

/// Looks up an environment variable by name; returns null when it is not set. Has the shape
/// of std::getenv so tests can pass a fake environment.
using EnvironmentLookup = std::function<const char*(const char*)>;

/// The player's data directory, following the XDG base directory convention:
///  - `$XDG_DATA_HOME/kerbside` when XDG_DATA_HOME is set to an absolute path (a relative
///    or empty value is ignored, as the convention asks);
///  - otherwise `$HOME/.local/share/kerbside` when HOME is set to an absolute path;
///  - otherwise `kerbside-data` under the current directory, with a logged warning, so the
///    game still has somewhere to save.
/// The result has no trailing separator. The directory is not created here (SqlitePrefs
/// creates it when it opens the store).
std::filesystem::path defaultDataDirectory(const EnvironmentLookup& getenv);

/// defaultDataDirectory() over the process environment.
std::filesystem::path defaultDataDirectory();

}  // namespace platform
