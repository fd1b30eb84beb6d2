#pragma once
// The best run of each level, kept as a drive recording in the data folder's `replays/`
// folder ("replays/Level3.kbdrive" for level index 3). A file is tied to the layout it was
// driven on by levelLayoutHash(): when the layout changes, the old run would drive through
// walls, so it counts as stale and is ignored.
//
// Reading never stops the level: a missing file is simply no best run; a damaged, foreign,
// oversized or stale one is skipped with one log line naming it and why.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "vehicle/DriveRecording.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// A hash of a level layout: every object below it, with its name, tag, active flag,
/// local pose and scale and its components' kinds, in order.
std::uint64_t levelLayoutHash(const platform::GameObject& layout);

/// Where level `level`'s best run lives (`replays/Level<i>.kbdrive`, a player's own level
/// `replays/MyLevel-<file>.kbdrive`), or empty when the engine keeps no data folder.
std::filesystem::path bestRunFile(const platform::Engine& engine, int level);

/// The best run saved for `level` on the layout of hash `layoutHash`, or nothing.
std::optional<platform::DriveRecording> loadBestRun(const platform::Engine& engine, int level,
                                                    std::uint64_t layoutHash);

/// Saves `run` as the best run of `level`, written atomically; false (with a log line)
/// when it could not be written or the engine keeps no data folder.
bool saveBestRun(const platform::Engine& engine, int level, std::uint64_t layoutHash,
                 const platform::DriveRecording& run);
