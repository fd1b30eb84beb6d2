#pragma once
// The windowed game: the desktop runtime around the game's content.

#include <string>

#include "LaunchOptions.h"

namespace kerbside {

/// Opens the game's window and plays until the player quits, or for --frames frames and
/// then says on standard output how many ran; returns the exit code (1 when the content is
/// broken or the window cannot be opened). Uses --data-dir, --seed, --scene, --frames and
/// the content folder of the launch options.
int runDesktop(const LaunchOptions& options, const std::string& contentDirectory);

}  // namespace kerbside
