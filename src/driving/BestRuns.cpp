/*
 * Keeps one recorded run per level on disk, tied to the layout it was driven on. levelLayoutHash()
 * folds the layout's object tree into a 64-bit number, saveBestRun() stores it with the level
 * index in the file's header, and loadBestRun() returns a recording only when both match the
 * values passed in. Both functions find the file through bestRunFile() and give up without a log
 * line when its path is empty. A file found but failing a check is logged and counts as no run.
 */
#include "driving/BestRuns.h"

#include <bit>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "data/UserLevels.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

class Fnv1a {
  public:
    void bytes(const void* data, std::size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h_ = (h_ ^ b[i]) * 0x100000001b3ull;
        }
    }
    // The length goes in first, so "ab" then "c" hashes differently from "a" then "bc".
    void text(const std::string& s) {
        const std::uint64_t n = s.size();
        bytes(&n, sizeof n);
        bytes(s.data(), s.size());
    }
    // Hashes the exact bit pattern, with no tolerance: the smallest change to a coordinate gives
    // another hash, and 0.0 differs from -0.0.
    void number(float v) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
        bytes(&bits, sizeof bits);
    }
    void vec(platform::Vec3 v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void addObject(Fnv1a& h, const platform::GameObject& o, bool withActiveFlag) {
    h.text(o.name());
    h.text(o.tag());
    if (withActiveFlag) {
        h.bytes(o.activeSelf() ? "1" : "0", 1);
    }
    h.vec(o.localPosition());
    const platform::Quat q = o.localRotation();
    h.vec({q.x, q.y, q.z});
    h.number(q.w);
    h.vec(o.localScale());
    // Components count by type name and order only; changing a value inside one leaves the hash,
    // and so the saved runs, valid.
    for (const auto& c : o.components()) {
        h.text(c->typeName());
    }
    // The child count marks where this object's subtree ends, so moving a child to another level
    // of the tree changes the hash.
    const std::uint64_t children = o.children().size();
    h.bytes(&children, sizeof children);
    for (const platform::GameObject* child : o.children()) {
        addObject(h, *child, true);
    }
}

void skip(const std::filesystem::path& file, const std::string& why) {
    platform::log::warning("best run " + file.string() + " skipped: " + why);
}

}  // namespace

std::uint64_t levelLayoutHash(const platform::GameObject& layout) {
    Fnv1a h;
    // The layout's own flag is left out: the scene switches it on for the level played.
    addObject(h, layout, false);
    return h.value();
}

// Built-in level 3 gives "replays/Level3.kbdrive", a player's "tight.json" gives
// "replays/MyLevel-tight.json.kbdrive". The path is empty when the engine has no data directory.
std::filesystem::path bestRunFile(const platform::Engine& engine, int level) {
    if (engine.dataDirectory().empty()) {
        return {};
    }
    // A player's own level keeps its run by its file, as its records: its index moves when
    // files come and go.
    if (const std::string file = UserLevels::fileOf(level); !file.empty()) {
        return engine.dataDirectory() / "replays" / ("MyLevel-" + file + ".kbdrive");
    }
    return engine.dataDirectory() / "replays" / ("Level" + std::to_string(level) + ".kbdrive");
}

std::optional<platform::DriveRecording> loadBestRun(const platform::Engine& engine, int level,
                                                    std::uint64_t layoutHash) {
    const std::filesystem::path file = bestRunFile(engine, level);
    std::error_code error;
    // A missing file is the normal case before the first win, so it gets no warning.
    if (file.empty() || !std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        skip(file, "it is not a regular file");
        return std::nullopt;
    }
    // The size is checked before reading, as the whole file is then loaded into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > platform::maxDriveRecordingFileSize()) {
        skip(file, error ? error.message() : "it is larger than any recording can be");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open is neither good nor at its end, so it is reported here and not
    // decoded as an empty file.
    if (!in.good() && !in.eof()) {
        skip(file, "it could not be read");
        return std::nullopt;
    }
    std::string why;
    auto decoded = platform::decodeDriveRecording(bytes, &why);
    if (!decoded) {
        skip(file, why);
        return std::nullopt;
    }
    if (decoded->header.level != level || decoded->header.key != layoutHash) {
        skip(file, "it was driven on another layout of the level (stale)");
        return std::nullopt;
    }
    return std::move(decoded->recording);
}

// Writes the run without comparing it to the one on disk; the caller decides that it is better, as
// AttemptRecorder::finish() does.
bool saveBestRun(const platform::Engine& engine, int level, std::uint64_t layoutHash,
                 const platform::DriveRecording& run) {
    const std::filesystem::path file = bestRunFile(engine, level);
    if (file.empty()) {
        return false;
    }
    std::error_code made;
    // Creates the "replays" folder for the first save; a folder already there is no error. If this
    // fails, the write is not tried and the warning names the folder.
    std::filesystem::create_directories(file.parent_path(), made);
    std::string error;
    if (made || !platform::writeFileAtomically(
                    file, platform::encodeDriveRecording({layoutHash, level}, run), &error)) {
        platform::log::warning(
            "the best run could not be saved: " +
            (made ? file.parent_path().string() + ": " + made.message() : error));
        return false;
    }
    return true;
}
