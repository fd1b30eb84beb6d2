#pragma once
// Driving a recorded attempt again: on a fresh load of the level it was played on (the same
// level, car, saved values and seed), feeding its frames in order reaches the state the
// attempt reached, bit for bit, with its outcome.

#include <cstddef>

#include "vehicle/DriveRecording.h"

namespace platform {
class Engine;
}

/// Runs frames [from, to) of `recording` (to kept to its size) on the scene's active player
/// car: for each, the frame's command between frames, then one frame of the recorded game
/// time at time scale 1. The scene's first frame must have run (the recording starts after
/// it). Returns the frames run; 0 when there is no player car.
std::size_t replayFrames(platform::Engine& engine, const platform::DriveRecording& recording,
                         std::size_t from, std::size_t to);
