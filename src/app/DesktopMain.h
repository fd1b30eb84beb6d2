#pragma once
// The windowed game: the desktop runtime around the game's content.

#include <string>

#include "app/LaunchOptions.h"

namespace kerbside {

/// Opens the game's window and plays until the player quits, or for --frames frames and
/// then says on standard output how many ran; returns the exit code (1 when the content is
/// broken, the window cannot be opened or no display was found; kExitDataFolderInUse when
/// another running game holds the data folder). Uses --data-dir, --seed, --scene, --frames,
/// --fullscreen, --windowed and --window of the launch options; the window carries the
/// desktop entry's class and the game's icon.
int runDesktop(const LaunchOptions& options, const std::string& contentDirectory);

}  // namespace kerbside
