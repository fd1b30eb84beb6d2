/*
 * Keeps a drive as frames with their running end times, finds the pose at a given moment, and
 * converts the whole to and from a checksummed binary form. Lookups are binary searches over the
 * end times, which add() extends in step with the frames. Decoding checks size, signature,
 * version, frame count and checksum before it reads a frame, then rebuilds the recording through
 * add(), so end times are computed again and not stored.
 */
#include "vehicle/DriveRecording.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform {

// A full recording refuses the frame and stays unchanged. Otherwise both vectors grow together, so
// ends_[i] is the moment frames_[i] ends. Summing in double keeps rounding small over many short
// frames.
bool DriveRecording::add(const RecordedFrame& frame) {
    if (frames_.size() >= kMaxRecordedFrames) {
        return false;
    }
    frames_.push_back(frame);
    duration_ += static_cast<double>(frame.seconds);
    ends_.push_back(duration_);
    return true;
}

void DriveRecording::clear() {
    frames_.clear();
    ends_.clear();
    duration_ = 0.0;
}

// Counts the frames that have ended by then, one ending exactly at that moment included: with two
// frames of 0.5 s, 0.5 gives 1 and 0.4 gives 0.
std::size_t DriveRecording::framesUpTo(double seconds) const {
    return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), seconds) -
                                    ends_.begin());
}

std::optional<GroundPose> DriveRecording::poseAt(double seconds) const {
    if (frames_.empty()) {
        return std::nullopt;
    }
    // A frame's pose belongs to its end, so this finds the first frame ending at or after the
    // moment. Earlier than the first end gives the first pose, and later than the last end gives
    // the last one.
    const std::size_t after = static_cast<std::size_t>(
        std::lower_bound(ends_.begin(), ends_.end(), seconds) - ends_.begin());
    if (after >= frames_.size()) {
        return frames_.back().pose;
    }
    if (after == 0) {
        return frames_.front().pose;
    }
    const GroundPose& a = frames_[after - 1].pose;
    const GroundPose& b = frames_[after].pose;
    const double span = ends_[after] - ends_[after - 1];
    // Ends at 1.0 and 1.5 with a moment of 1.25 give 0.5, halfway between the two poses.
    const float t = span > 0.0 ? static_cast<float>((seconds - ends_[after - 1]) / span) : 1.0f;
    // The heading the short way round, so a turn through 0/360 does not spin the car.
    float turn = std::fmod(b.yaw - a.yaw, 360.0f);
    // From 350 to 10 the difference is -340, which becomes +20, so halfway is 360. The resulting
    // yaw is not wrapped back into 0 to 360.
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    return GroundPose{a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, a.yaw + turn * t};
}

// --- Files -----------------------------------------------------------------------------------

namespace {

constexpr char kMagic[8] = {'K', 'B', 'D', 'R', 'I', 'V', 'E', '\n'};
// Signature, version, key, level and frame count: 28 bytes in all.
constexpr std::size_t kHeaderSize = sizeof kMagic + 4 + 8 + 4 + 4;
// Four bytes of duration, four single bytes and six floats. The encoder and readFrame must both
// keep to this size and order.
constexpr std::size_t kFrameSize = 32;
constexpr std::size_t kChecksumSize = 8;

// 64-bit FNV-1a; the multiplication wraps by design. The cast to unsigned char keeps bytes from
// 0x80 up from being sign-extended where char is signed.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    return h;
}

// Writes the lowest byte first by shifting, so the file is the same on any host: 0x01020304
// becomes 04 03 02 01. Floats go out as their bits and come back exactly.
class Writer {
  public:
    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void bytes(const char* data, std::size_t size) { out_.append(data, size); }
    std::string& out() { return out_; }

  private:
    std::string out_;
};

// The mirror of Writer over a view it does not own. It does no length check of its own, so the
// caller must have established that enough bytes remain.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint8_t u8() { return static_cast<std::uint8_t>(in_[at_++]); }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        }
        return v;
    }
    std::uint64_t u64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v |= static_cast<std::uint64_t>(u8()) << (8 * i);
        }
        return v;
    }
    float f32() { return std::bit_cast<float>(u32()); }

  private:
    std::string_view in_;
    std::size_t at_ = 0;
};

std::uint8_t gearCode(Gear g) {
    return static_cast<std::uint8_t>(g);
}

// Drive is taken as the highest code, so a gear placed after it in the enum would be refused until
// this limit moves.
std::optional<Gear> gearOf(std::uint8_t code) {
    if (code > static_cast<std::uint8_t>(Gear::Drive)) {
        return std::nullopt;
    }
    return static_cast<Gear>(code);
}

bool inRange(float v, float low, float high) {
    return std::isfinite(v) && v >= low && v <= high;
}

// Returns false in every case, so a caller can report and leave in one statement; a null `why`
// drops the reason.
bool fail(std::string* why, std::string reason) {
    if (why != nullptr) {
        *why = std::move(reason);
    }
    return false;
}

// Takes all of the frame's bytes before judging any of them, in the order the encoder wrote them.
bool readFrame(Reader& r, RecordedFrame& f, std::string* why) {
    f.seconds = r.f32();
    const auto before = gearOf(r.u8());
    const std::uint8_t flags = r.u8();
    const auto gear = gearOf(r.u8());
    r.u8();  // padding
    f.command.input.throttle = r.f32();
    f.command.input.brake = r.f32();
    f.command.input.steer = r.f32();
    // A braced list is evaluated left to right, so x, z and yaw are read in file order; ordinary
    // function arguments would not promise that.
    f.pose = {r.f32(), r.f32(), r.f32()};
    // Bit 0 is the engine start and bit 1 the handbrake: 3 sets both, while 4 is refused as an
    // unknown flag.
    if (!before || !gear || (flags & ~3u) != 0) {
        return fail(why, "a frame names no gear");
    }
    f.command.gearBefore = *before;
    f.command.gear = *gear;
    f.command.engineStarted = (flags & 1u) != 0;
    f.command.input.handbrake = (flags & 2u) != 0;
    const VehicleInput& in = f.command.input;
    // Durations that are never negative keep the end times in ascending order, which the binary
    // searches rely on.
    if (!inRange(f.seconds, 0.0f, 1.0f) || !inRange(in.throttle, 0.0f, 1.0f) ||
        !inRange(in.brake, 0.0f, 1.0f) || !inRange(in.steer, -1.0f, 1.0f) ||
        !std::isfinite(f.pose.x) || !std::isfinite(f.pose.z) || !std::isfinite(f.pose.yaw)) {
        return fail(why, "a frame holds a value out of range");
    }
    return true;
}

}  // namespace

std::size_t maxDriveRecordingFileSize() {
    return kHeaderSize + kMaxRecordedFrames * kFrameSize + kChecksumSize;
}

std::string encodeDriveRecording(const DriveRecordingHeader& header,
                                 const DriveRecording& recording) {
    Writer w;
    w.out().reserve(kHeaderSize + recording.size() * kFrameSize + kChecksumSize);
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kDriveRecordingVersion);
    w.u64(header.key);
    w.u32(static_cast<std::uint32_t>(header.level));
    w.u32(static_cast<std::uint32_t>(recording.size()));
    for (const RecordedFrame& f : recording.frames()) {
        w.f32(f.seconds);
        w.u8(gearCode(f.command.gearBefore));
        w.u8(static_cast<std::uint8_t>((f.command.engineStarted ? 1u : 0u) |
                                       (f.command.input.handbrake ? 2u : 0u)));
        w.u8(gearCode(f.command.gear));
        w.u8(0);
        w.f32(f.command.input.throttle);
        w.f32(f.command.input.brake);
        w.f32(f.command.input.steer);
        w.f32(f.pose.x);
        w.f32(f.pose.z);
        w.f32(f.pose.yaw);
    }
    // The argument is hashed before the sum is appended, so the checksum covers the signature,
    // header and frames but not itself.
    w.u64(fnv1a(w.out()));
    // out() gives a reference to the writer's member, so without the move the whole string would
    // be copied.
    return std::move(w.out());
}

std::optional<DecodedDriveRecording> decodeDriveRecording(std::string_view bytes,
                                                          std::string* why) {
    if (bytes.size() > maxDriveRecordingFileSize()) {
        fail(why, "it is larger than any recording can be");
        return std::nullopt;
    }
    if (bytes.size() < kHeaderSize + kChecksumSize ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        fail(why, "it is not a drive recording");
        return std::nullopt;
    }
    Reader r(bytes.substr(sizeof kMagic));
    const std::uint32_t version = r.u32();
    if (version != kDriveRecordingVersion) {
        fail(why, "it has format version " + std::to_string(version) + ", this game reads " +
                      std::to_string(kDriveRecordingVersion));
        return std::nullopt;
    }
    DecodedDriveRecording out;
    out.header.key = r.u64();
    // The level was written as its unsigned bits, so the cast brings back a negative one:
    // 0xFFFFFFFF is -1.
    out.header.level = static_cast<std::int32_t>(r.u32());
    const std::uint32_t count = r.u32();
    // The size must fit exactly: two frames need 28 + 64 + 8 = 100 bytes. Checking the count
    // against the limit first also means add() below has room for every frame.
    if (count > kMaxRecordedFrames ||
        bytes.size() != kHeaderSize + std::size_t{count} * kFrameSize + kChecksumSize) {
        fail(why, "it is cut short or has bytes beyond its frames");
        return std::nullopt;
    }
    const std::size_t body = bytes.size() - kChecksumSize;
    Reader tail(bytes.substr(body));
    if (tail.u64() != fnv1a(bytes.substr(0, body))) {
        fail(why, "its checksum does not match: it is damaged");
        return std::nullopt;
    }
    Reader frames(bytes.substr(kHeaderSize, body - kHeaderSize));
    for (std::uint32_t i = 0; i < count; ++i) {
        RecordedFrame f;
        if (!readFrame(frames, f, why)) {
            return std::nullopt;
        }
        out.recording.add(f);
    }
    return out;
}

}  // namespace platform
