#pragma once
// One level as the editor holds it: the level catalogue's entry (`info`, `waypoints`,
// `parkGear`, `layout` with its one `EndPoint` child, and the editor's optional `verified`
// mark) kept as the JSON it was read from, so what the editor does not touch it writes
// back as it found it, plus the start pose the player may move.
//
// The driving scene always starts the car at the world origin facing +z. A start placed
// elsewhere is therefore written by moving the whole level instead: saving turns and
// shifts every piece, the bay and the route so that the start lands on the origin facing
// +z (savedEntry()). A saved level opens with its start there.

#include <optional>
#include <string>

#include "editor/CanonicalJson.h"

namespace editor {

struct GroundPoint {
    double x = 0.0;
    double z = 0.0;
};

/// A pose on the ground: heading in degrees about y, 0 facing +z, 90 facing +x.
struct GroundPose {
    double x = 0.0;
    double z = 0.0;
    double heading = 0.0;
    friend bool operator==(const GroundPose&, const GroundPose&) = default;
};

class LevelDocument {
  public:
    /// A new level: a lot of road, the bay 20 m ahead, a route straight to it.
    static LevelDocument blank();
    /// Reads one entry (a level file, or an element of the catalogue's `entries`). Returns
    /// nothing and sets `error` to a sentence when it is not a level the editor can hold.
    static std::optional<LevelDocument> fromJson(const Json& entry, std::string& error);
    static std::optional<LevelDocument> fromText(const std::string& text, std::string& error);

    /// The entry as it is saved: moved so the start is the origin facing +z.
    Json savedEntry() const;
    /// savedEntry() in the canonical form with a final line break: a level file's bytes.
    std::string savedText() const;

    Json& entry() { return entry_; }
    const Json& entry() const { return entry_; }
    Json& children() { return entry_["layout"]["children"]; }
    const Json& children() const { return entry_["layout"]["children"]; }
    /// The index of the `EndPoint` child among the layout's children.
    std::size_t endPointIndex() const;
    Json& endPoint() { return children()[endPointIndex()]; }
    const Json& endPoint() const { return children()[endPointIndex()]; }

    const GroundPose& start() const { return start_; }
    void setStart(GroundPose pose) { start_ = pose; }

    /// A hash of the saved entry without its `verified` mark: what the mark vouches for.
    std::string contentHash() const;
    /// The entry carries a `verified` mark and it vouches for the level as it is now.
    bool isVerified() const;
    /// Drops the mark; every change to the level does this.
    void clearVerified() { entry_.erase("verified"); }

    friend bool operator==(const LevelDocument& a, const LevelDocument& b) {
        return a.entry_ == b.entry_ && a.start_ == b.start_;
    }

  private:
    Json entry_;
    GroundPose start_;
};

// --- The geometry of layout children --------------------------------------------------

GroundPoint positionOf(const Json& child);
double headingOf(const Json& child);
/// Sets x and z of `position` (keeping its y), adding the key after `name` when missing.
void setPosition(Json& child, GroundPoint point);
/// Sets the heading (the y of `rotation`, within -180 to 180), adding `rotation` after
/// `position` when missing.
void setHeading(Json& child, double heading);
/// Sets `key` to `value`, placing a new key right after `after` (or last).
void setKeyAfter(Json& object, const std::string& key, Json value, const std::string& after);

/// The bay's size (its marking is 3 m by 5.6 m at scale 1) from the `EndPoint`'s scale.
GroundPoint baySize(const Json& endPoint);
void setBaySize(Json& endPoint, GroundPoint size);
inline constexpr double kBayWidth = 3.0;
inline constexpr double kBayLength = 5.6;

/// Rounds to centimetres and tenths of a degree, so hand moves write short numbers.
double roundMetres(double value);
double roundDegrees(double value);
/// Within -180 (excluded) to 180.
double normalDegrees(double value);

}  // namespace editor
