#pragma once
// The editor's level check as a child process: the game binary itself, started headless
// with --verify-level on a copy of the level, plays it with the autopilot and prints one
// JSON line ({"won", "seconds", "fuelLeft", "life", "failure"}). The editor polls it each
// frame without waiting, so it stays responsive; a check that ends without a report says
// so. Also the verify mode itself, run by that child.

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"

namespace kerbside {

/// Installs checks that run `program` (the game binary) with the content folder `content`.
void useLevelCheckProcess(std::filesystem::path program, std::filesystem::path content);

/// The verify mode: plays the level file with the autopilot on `engine` (set up with the
/// game's content) and returns the JSON line to print.
std::string verifyLevelFile(platform::Engine& engine, const std::filesystem::path& file, int car);

/// --resave-levels: rewrites the catalogue file in the editor's canonical form. Returns
/// an empty string, or what went wrong.
std::string resaveLevelCatalogue(const std::filesystem::path& file);

}  // namespace kerbside
