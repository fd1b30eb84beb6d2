#pragma once
// A recorded drive: for every frame of an attempt, the frame's game time and what the car
// took from its driver (DriveCommand), with the car's ground pose after the frame.
//
// The driving model is deterministic, so a fresh copy of the same level driven frame by
// frame with these commands (VehicleController::setScriptedCommand, then a frame of the
// recorded seconds) reaches the same end state bit for bit; the poses let a ghost or a
// viewer show the drive without driving it, and check a re-drive as it goes.
//
// Files: encodeDriveRecording() writes the recording with a header (magic, format
// version, a caller's key such as a hash of the level's layout, the level's index) and
// decodeDriveRecording() reads one back, refusing anything damaged, foreign, of another
// version or beyond kMaxRecordedFrames, with a reason.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vehicle/VehicleController.h"

namespace platform {

/// The car on the ground: x, z and the heading in degrees (yaw about the up axis).
struct GroundPose {
    float x = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    friend bool operator==(const GroundPose&, const GroundPose&) = default;
};

struct RecordedFrame {
    float seconds = 0.0f;  ///< the frame's scaled time (0 while paused)
    DriveCommand command;
    GroundPose pose;  ///< after the frame
};

/// About an hour at 60 frames a second: a bound on memory and on files read back.
inline constexpr std::size_t kMaxRecordedFrames = 216000;

class DriveRecording {
  public:
    /// Adds a frame; false (and nothing added) once kMaxRecordedFrames are held.
    bool add(const RecordedFrame& frame);
    const std::vector<RecordedFrame>& frames() const { return frames_; }
    std::size_t size() const { return frames_.size(); }
    bool empty() const { return frames_.empty(); }
    void clear();
    /// Game seconds the frames add up to.
    double duration() const { return duration_; }
    /// The frames whose time ends at or before `seconds` of game time since the start.
    std::size_t framesUpTo(double seconds) const;
    /// The pose at `seconds` of game time since the start, between the frames either side;
    /// the last pose beyond the end. Nothing when the recording is empty.
    std::optional<GroundPose> poseAt(double seconds) const;
    /// Bytes held, for the memory budget.
    std::size_t bytesHeld() const { return frames_.capacity() * sizeof(RecordedFrame); }

  private:
    std::vector<RecordedFrame> frames_;
    std::vector<double> ends_;  // game time at the end of each frame
    double duration_ = 0.0;
};

/// What a file says about the recording beside the frames.
struct DriveRecordingHeader {
    std::uint64_t key = 0;  ///< the caller's: which content the drive belongs to
    std::int32_t level = 0;
};

inline constexpr std::uint32_t kDriveRecordingVersion = 1;

std::string encodeDriveRecording(const DriveRecordingHeader& header,
                                 const DriveRecording& recording);

struct DecodedDriveRecording {
    DriveRecordingHeader header;
    DriveRecording recording;
};

/// The recording in `bytes`, or nothing with *why (when not null) saying what is wrong.
std::optional<DecodedDriveRecording> decodeDriveRecording(std::string_view bytes, std::string* why);

/// The most bytes a file of kMaxRecordedFrames takes; longer files are refused unread.
std::size_t maxDriveRecordingFileSize();

}  // namespace platform
