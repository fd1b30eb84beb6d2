/*
 * Plays a stretch of a recording through the active player vehicle, running one engine frame of
 * the recorded length for each recorded command.
 */
#include "driving/AttemptReplay.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleRegistry.h"

std::size_t replayFrames(platform::Engine& engine, const platform::DriveRecording& recording,
                         std::size_t from, std::size_t to) {
    // The range is half open and cut to the recording: from 10 to 50 of 30 frames runs 10 to 29
    // and returns 20.
    to = std::min(to, recording.size());
    std::size_t ran = 0;
    for (std::size_t i = from; i < to; ++i) {
        platform::VehicleController* car =
            platform::VehicleRegistry::findActivePlayerVehicle(engine);
        if (car == nullptr) {
            break;
        }
        const platform::RecordedFrame& frame = recording.frames()[i];
        car->setScriptedCommand(frame.command);
        // The recorded time is game time: played at scale 1 it passes the same way.
        if (engine.timeScale() != 1.0f) {
            engine.setTimeScale(1.0f);
        }
        engine.runFrame(frame.seconds);
        ++ran;
    }
    return ran;
}
