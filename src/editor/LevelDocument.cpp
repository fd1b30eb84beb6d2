/*
 * Holds a level as a JSON entry plus a start pose kept beside it, and converts between that and
 * the saved form. Text comes in through fromText and fromJson, which check its shape, so later
 * code can index positions and waypoints directly. On the way out, savedEntry re-expresses the
 * layout and route relative to the start; the saved text and the content hash are both built from
 * it, so the hash covers what is written. The free functions read and edit a single layout child
 * and are shared with the editor model.
 */
#include "editor/LevelDocument.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/Tr.h"

namespace editor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The only waypoint sits on EndPoint, so a new level already has a route that ends at its bay.
const char* kBlankLevel = R"({
  "info": {"levelNo": "01", "levelCashReward": 100, "parTime": 0},
  "waypoints": [[0, 20]],
  "parkGear": "D",
  "layout": {"name": "Layout", "children": [
    {"name": "Lot1", "position": [0, 0, 10], "components": [{"type": "Renderer", "fields": {"shape": "rectangle", "material": "DriveRoad", "layer": 0, "size": [20, 0, 36]}}]},
    {"name": "EndPoint", "position": [0, 0, 20]}
  ]}
})";

bool isNumberArray(const Json& value, std::size_t size) {
    if (!value.is_array() || value.size() != size) {
        return false;
    }
    for (const Json& v : value) {
        if (!v.is_number()) {
            return false;
        }
    }
    return true;
}

// Turns a world point into the frame of `pose` (pose at the origin facing +z).
GroundPoint intoFrame(GroundPoint p, const GroundPose& pose) {
    // For a pose at (10, 5) with heading 90, the point (12, 5) has dx 2 and dz 0 and comes out as
    // (0, 2): two metres straight ahead.
    const double dx = p.x - pose.x;
    const double dz = p.z - pose.z;
    const double c = std::cos(pose.heading * kPi / 180.0);
    const double s = std::sin(pose.heading * kPi / 180.0);
    return {dx * c - dz * s, dx * s + dz * c};
}

// Overflow wraps modulo 2^64, as unsigned arithmetic does. Changing either constant would make the
// marks in saved levels stop matching.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

double roundMetres(double value) {
    const double r = std::round(value * 100.0) / 100.0;
    // Turns -0.0 into 0.0: -0.004 rounds to negative zero, which could otherwise give equal levels
    // different text and so different hashes.
    return r == 0.0 ? 0.0 : r;
}

double roundDegrees(double value) {
    const double r = std::round(value * 10.0) / 10.0;
    return r == 0.0 ? 0.0 : r;
}

// Folds into the range above -180 up to and including 180: 270 becomes -90, and both -180 and 540
// become 180.
double normalDegrees(double value) {
    double d = std::fmod(value, 360.0);
    if (d <= -180.0) {
        d += 360.0;
    } else if (d > 180.0) {
        d -= 360.0;
    }
    return d == 0.0 ? 0.0 : d;
}

LevelDocument LevelDocument::blank() {
    Json entry = Json::parse(kBlankLevel);
    // A new level's title and goal are English in the file, like the built-in levels', and
    // shown in the player's language while they stay as they are.
    Json info = Json::object();
    info["levelNo"] = "01";
    info["levelTitle"] = platform::tr("My Level");
    info["levelObjective"] =
        platform::tr("Drive into the glowing bay, stop inside the lines and select N to park.");
    info.update(entry["info"]);
    entry["info"] = std::move(info);
    std::string error;
    // Dereferenced without a test, so kBlankLevel must keep passing the checks in fromJson.
    return *fromJson(entry, error);
}

std::optional<LevelDocument> LevelDocument::fromText(const std::string& text, std::string& error) {
    // The false turns exceptions off; malformed text then gives a discarded value, tested next.
    const Json entry = Json::parse(text, nullptr, false);
    if (entry.is_discarded()) {
        error = "it is not JSON";
        return std::nullopt;
    }
    return fromJson(entry, error);
}

// Stops at the first problem and describes it in error, which is left untouched on success. Keys
// that are not checked here are carried along unchanged.
std::optional<LevelDocument> LevelDocument::fromJson(const Json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "it is not a level entry (a JSON object)";
        return std::nullopt;
    }
    if (!entry.contains("info") || !entry["info"].is_object()) {
        error = "it has no \"info\" object";
        return std::nullopt;
    }
    if (!entry.contains("layout") || !entry["layout"].is_object() ||
        !entry["layout"].contains("children") || !entry["layout"]["children"].is_array()) {
        error = "it has no \"layout\" with \"children\"";
        return std::nullopt;
    }
    int endPoints = 0;
    for (const Json& child : entry["layout"]["children"]) {
        // Must come first, since value() throws on anything but an object.
        if (!child.is_object()) {
            error = "a layout child is not an object";
            return std::nullopt;
        }
        if (child.contains("position") && !isNumberArray(child["position"], 3)) {
            error = "the layout child \"" + child.value("name", "") + "\" has a bad \"position\"";
            return std::nullopt;
        }
        if (child.contains("rotation") && !isNumberArray(child["rotation"], 3)) {
            error = "the layout child \"" + child.value("name", "") + "\" has a bad \"rotation\"";
            return std::nullopt;
        }
        endPoints += child.value("name", "") == "EndPoint" ? 1 : 0;
    }
    if (endPoints != 1) {
        error = "its layout needs exactly one \"EndPoint\" child, not " + std::to_string(endPoints);
        return std::nullopt;
    }
    if (entry.contains("waypoints")) {
        if (!entry["waypoints"].is_array()) {
            error = "its \"waypoints\" are not a list";
            return std::nullopt;
        }
        for (const Json& p : entry["waypoints"]) {
            // The order matters: the size is known before p[0] and p[1] are read, and p[2] is
            // looked at only when there are three items.
            const bool ok = p.is_array() && (p.size() == 2 || p.size() == 3) && p[0].is_number() &&
                            p[1].is_number() &&
                            (p.size() == 2 || p[2] == "R" || p[2] == "D" || p[2] == "W");
            if (!ok) {
                error =
                    "the waypoint " + p.dump() + " is not [x, z] or [x, z, \"R\", \"D\" or \"W\"]";
                return std::nullopt;
            }
        }
    }
    LevelDocument doc;
    doc.entry_ = entry;
    return doc;
}

std::size_t LevelDocument::endPointIndex() const {
    const Json& list = children();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].value("name", "") == "EndPoint") {
            return i;
        }
    }
    // Reached only if no child has that name, which fromJson rules out for the documents it
    // returns.
    return 0;
}

// Moves the level so the start becomes the origin facing +z; the entry in memory stays as it is.
// With the start at (10, 5) and heading 90, a child at (12, 5) with heading 90 is saved at (0, 2)
// with heading 0.
Json LevelDocument::savedEntry() const {
    if (start_ == GroundPose{}) {
        return entry_;
    }
    Json out = entry_;
    for (Json& child : out["layout"]["children"]) {
        const GroundPoint p = intoFrame(positionOf(child), start_);
        setPosition(child, {roundMetres(p.x), roundMetres(p.z)});
        forEachGroundPoint(child, [this](GroundPoint& q) { q = intoFrame(q, start_); });
        if (start_.heading != 0.0) {
            setHeading(child, roundDegrees(headingOf(child) - start_.heading));
        }
    }
    if (out.contains("waypoints")) {
        for (Json& w : out["waypoints"]) {
            const GroundPoint p = intoFrame({w[0].get<double>(), w[1].get<double>()}, start_);
            w[0] = roundMetres(p.x);
            w[1] = roundMetres(p.z);
        }
    }
    return out;
}

std::string LevelDocument::savedText() const {
    return canonicalJson(savedEntry()) + "\n";
}

std::string LevelDocument::contentHash() const {
    Json unmarked = savedEntry();
    // The mark contains this very hash, so it has to be left out or storing it would change the
    // result.
    unmarked.erase("verified");
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(fnv1a(canonicalJson(unmarked))));
    return hex;
}

bool LevelDocument::isVerified() const {
    const auto mark = entry_.find("verified");
    // The mark counts only while its hash fits the present content, so moving the start voids it
    // as well. A mark without a hash gives an empty string, which never equals sixteen digits.
    return mark != entry_.end() && mark->is_object() && mark->value("hash", "") == contentHash();
}

void forEachGroundPoint(Json& child, const std::function<void(GroundPoint&)>& fn) {
    // The two slashes in a row are deliberate: in a JSON pointer they address a member whose key
    // is the empty string.
    const Json::json_pointer loop("/override//LoopingCar/path");
    if (!child.contains(loop) || !child.at(loop).is_array()) {
        return;
    }
    for (Json& point : child.at(loop)) {
        // Entries that are not two numbers are passed over; the others are written back rounded to
        // centimetres.
        if (isNumberArray(point, 2)) {
            GroundPoint p{point[0].get<double>(), point[1].get<double>()};
            fn(p);
            point[0] = roundMetres(p.x);
            point[1] = roundMetres(p.z);
        }
    }
}

GroundPoint turnedAbout(GroundPoint p, GroundPoint centre, double degrees) {
    // intoFrame takes a heading away; a heading added turns the points the opposite way.
    const GroundPoint local = intoFrame(p, {centre.x, centre.z, -degrees});
    return {centre.x + local.x, centre.z + local.z};
}

// The middle number is the height and is ignored. A missing or malformed position gives a default
// point.
GroundPoint positionOf(const Json& child) {
    const auto p = child.find("position");
    if (p == child.end() || !isNumberArray(*p, 3)) {
        return {};
    }
    return {(*p)[0].get<double>(), (*p)[2].get<double>()};
}

double headingOf(const Json& child) {
    const auto r = child.find("rotation");
    if (r == child.end() || !isNumberArray(*r, 3)) {
        return 0.0;
    }
    return (*r)[1].get<double>();
}

// Controls where a new key lands, so a child reads name, position, components. An existing key
// keeps its place, and without the anchor key the new one is simply added. Otherwise the object is
// rebuilt, so references to its members do not survive the call.
void setKeyAfter(Json& object, const std::string& key, Json value, const std::string& after) {
    if (object.contains(key)) {
        object[key] = std::move(value);
        return;
    }
    if (!object.contains(after)) {
        object[key] = std::move(value);
        return;
    }
    Json rebuilt = Json::object();
    for (auto& [k, v] : object.items()) {
        rebuilt[k] = v;
        if (k == after) {
            rebuilt[key] = value;
        }
    }
    object = std::move(rebuilt);
}

void setPosition(Json& child, GroundPoint point) {
    Json position = Json::array({point.x, 0, point.z});
    const auto old = child.find("position");
    if (old != child.end() && isNumberArray(*old, 3)) {
        // Moving on the ground keeps the child's height; a child without a valid position gets 0.
        position[1] = (*old)[1];
    }
    setKeyAfter(child, "position", std::move(position), "name");
}

void setHeading(Json& child, double heading) {
    const double h = normalDegrees(heading);
    Json rotation = Json::array({0, h, 0});
    const auto old = child.find("rotation");
    // The tilt about the other two axes is kept, and a child that already has a rotation gets its
    // heading written even when it is 0.
    if (old != child.end() && isNumberArray(*old, 3)) {
        rotation[0] = (*old)[0];
        rotation[2] = (*old)[2];
    } else if (h == 0.0) {
        return;  // no rotation written: the piece faces +z already
    }
    setKeyAfter(child, "rotation", std::move(rotation), "position");
}

GroundPoint baySize(const Json& endPoint) {
    const auto s = endPoint.find("scale");
    if (s == endPoint.end() || !isNumberArray(*s, 3)) {
        return {kBayWidth, kBayLength};
    }
    return {kBayWidth * (*s)[0].get<double>(), kBayLength * (*s)[2].get<double>()};
}

void setBaySize(Json& endPoint, GroundPoint size) {
    // Size is stored as a scale of the standard bay, to three decimals, so the size read back can
    // differ slightly. At exactly 1 by 1 the key is removed instead of written.
    const double sx = std::round(size.x / kBayWidth * 1000.0) / 1000.0;
    const double sz = std::round(size.z / kBayLength * 1000.0) / 1000.0;
    if (sx == 1.0 && sz == 1.0) {
        endPoint.erase("scale");
        return;
    }
    setKeyAfter(endPoint, "scale", Json::array({sx, 1, sz}),
                endPoint.contains("rotation") ? "rotation" : "position");
}

}  // namespace editor
