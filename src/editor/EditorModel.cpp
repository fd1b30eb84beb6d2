/*
 * Holds one level while it is edited: its JSON document, the set of selected layout children, and
 * stacks of whole-document copies for undo and redo. An edit that can be refused tests its input
 * first, then calls beginChange, and only then alters the JSON, so a refused edit leaves no undo
 * step. Pieces are addressed by their index among the layout's children, which is why edits that
 * insert or remove children also rebuild the selection. The bay is such a child too, but selection
 * passes over it, and the route edits here work to keep the last waypoint on it.
 */
#include "editor/EditorModel.h"

#include <algorithm>
#include <cmath>

namespace editor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The tolerance absorbs what rounding to centimetres leaves: [0, 20] matches a bay at (0, 20.005).
// The waypoint must already hold two numbers, as fromJson checks.
bool samePoint(const Json& waypoint, GroundPoint p) {
    return std::abs(waypoint[0].get<double>() - p.x) < 0.01 &&
           std::abs(waypoint[1].get<double>() - p.z) < 0.01;
}

// Axis 0 is x and 2 is z. A missing or malformed scale counts as 1, and the sign is dropped
// because a piece mirrored with -2 covers the same ground as one scaled by 2.
double scaleAlong(const Json& child, std::size_t axis) {
    const auto s = child.find("scale");
    if (s == child.end() || !s->is_array() || s->size() != 3 || !(*s)[axis].is_number()) {
        return 1.0;
    }
    return std::abs((*s)[axis].get<double>());
}

}  // namespace

EditorModel::EditorModel(PiecePalette palette, LevelDocument document)
    : palette_(std::move(palette)), document_(std::move(document)) {}

void EditorModel::open(LevelDocument document) {
    // Comes before the swap, so the level being left, verified mark included, is what undo brings
    // back. The opened document keeps its own mark.
    beginChange();
    document_ = std::move(document);
    selection_.clear();
}

double EditorModel::snapMetres(double value) const {
    return roundMetres(snapping() ? std::round(value / kSnapMetres) * kSnapMetres : value);
}

// The result is not folded into one turn; callers pass it through normalDegrees or setHeading for
// that.
double EditorModel::snapDegrees(double value) const {
    return roundDegrees(snapping() ? std::round(value / kSnapDegrees) * kSnapDegrees : value);
}

// Call this before touching the document, because the copy it pushes is the state undo returns to.
// Redo steps are dropped since they continue from a state this edit replaces.
void EditorModel::beginChange() {
    undo_.push_back({document_});
    if (undo_.size() > kUndoSteps) {
        undo_.erase(undo_.begin());
    }
    redo_.clear();
    document_.clearVerified();
}

// Gives the lowest free number, starting at 1: with Cone1 and Cone3 in the layout, "Cone" yields
// Cone2.
std::string EditorModel::uniqueName(const std::string& base) const {
    for (int n = 1;; ++n) {
        const std::string name = base + std::to_string(n);
        const Json& list = document_.children();
        const bool taken = std::any_of(list.begin(), list.end(),
                                       [&](const Json& c) { return c.value("name", "") == name; });
        if (!taken) {
            return name;
        }
    }
}

// Returns the new piece's index, or -1 with nothing changed when the palette has no such kind.
int EditorModel::place(const std::string& kindId, double x, double z, double heading) {
    const PieceKind* kind = palette_.find(kindId);
    if (kind == nullptr) {
        return -1;
    }
    beginChange();
    Json piece = palette_.makePiece(*kind, uniqueName(kind->name), snapMetres(x), snapMetres(z),
                                    normalDegrees(snapDegrees(heading)), kind->width, kind->depth);
    // A palette piece's own points (a traffic car's loop) are written about the origin.
    const GroundPoint placed = positionOf(piece);
    const double turn = headingOf(piece);
    // Shifts each point by the placed position, then turns it about that position. For a piece at
    // (10, 5) with heading 90, the point (2, 0) becomes (12, 5) and then (10, 3).
    forEachGroundPoint(piece, [&](GroundPoint& q) {
        q = turnedAbout({q.x + placed.x, q.z + placed.z}, placed, turn);
    });
    // New pieces go before the bay, which stays the layout's last child.
    Json& list = document_.children();
    const std::size_t at = document_.endPointIndex();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(piece));
    // The insertion pushed the bay on to at + 1, so at now belongs to the new piece.
    selection_ = {at};
    return static_cast<int>(at);
}

// With add set this toggles: from {2, 5}, index 5 gives {2} and index 3 gives {2, 3, 5}. An index
// off the list or on the bay clears the selection, or leaves it alone when adding.
void EditorModel::select(std::size_t index, bool add) {
    if (index >= pieceCount() || isBay(index)) {
        if (!add) {
            selection_.clear();
        }
        return;
    }
    if (!add) {
        selection_ = {index};
    } else if (!selection_.erase(index)) {
        selection_.insert(index);
    }
}

// The corners may come in either order. A piece counts when its position lies in the box or on its
// edge, whatever its size, and adding never deselects.
void EditorModel::selectBox(GroundPoint a, GroundPoint b, bool add) {
    if (!add) {
        selection_.clear();
    }
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double z0 = std::min(a.z, b.z), z1 = std::max(a.z, b.z);
    for (std::size_t i = 0; i < pieceCount(); ++i) {
        const GroundPoint p = positionOf(document_.children()[i]);
        if (!isBay(i) && p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1) {
            selection_.insert(i);
        }
    }
}

// The index must be below pieceCount(), as it is not checked here. A child of unknown kind keeps
// PieceView's default size, still multiplied by its scale.
EditorModel::PieceView EditorModel::view(std::size_t index) const {
    PieceView v;
    const Json& child = document_.children()[index];
    v.name = child.value("name", "");
    v.position = positionOf(child);
    v.heading = headingOf(child);
    if (const PieceKind* kind = palette_.kindOf(child)) {
        v.kind = kind->id;
        PiecePalette::sizeOf(*kind, child, v.width, v.depth);
        v.resizable = kind->resizable();
    }
    v.width *= scaleAlong(child, 0);
    v.depth *= scaleAlong(child, 2);
    return v;
}

int EditorModel::pieceAt(GroundPoint point) const {
    // Runs from the last child to the first, so where footprints overlap the later child wins. The
    // decrement sits in the test because an unsigned index cannot go below 0 to end the loop.
    for (std::size_t i = pieceCount(); i-- > 0;) {
        if (isBay(i)) {
            continue;
        }
        const PieceView v = view(i);
        const double c = std::cos(v.heading * kPi / 180.0);
        const double s = std::sin(v.heading * kPi / 180.0);
        const double dx = point.x - v.position.x;
        const double dz = point.z - v.position.z;
        // Into the piece's own frame: its local x and z.
        const double lx = dx * c - dz * s;
        const double lz = dx * s + dz * c;
        // Thin pieces are widened to 0.6 m so they can be hit: one 0.1 m wide is caught up to 0.3
        // m either side of its middle.
        const double halfW = std::max(v.width, 0.6) / 2.0;
        const double halfD = std::max(v.depth, 0.6) / 2.0;
        if (std::abs(lx) <= halfW && std::abs(lz) <= halfD) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void EditorModel::moveSelection(double dx, double dz) {
    if (selection_.empty()) {
        return;
    }
    beginChange();
    for (std::size_t i : selection_) {
        Json& child = document_.children()[i];
        const GroundPoint p = positionOf(child);
        // The target is snapped, not the offset, so the real move can differ from dx and dz. With
        // a 0.5 m step, a piece at 1.2 moved by 1 lands on 2.0, and its ground points must shift
        // by 0.8 to stay with it.
        const GroundPoint to{snapMetres(p.x + dx), snapMetres(p.z + dz)};
        setPosition(child, to);
        forEachGroundPoint(child, [&](GroundPoint& q) {
            q.x += to.x - p.x;
            q.z += to.z - p.z;
        });
    }
}

void EditorModel::rotateSelection(double degrees) {
    if (selection_.empty()) {
        return;
    }
    beginChange();
    for (std::size_t i : selection_) {
        Json& child = document_.children()[i];
        const double before = headingOf(child);
        setHeading(child, snapDegrees(before + degrees));
        // Measured from the stored heading, after snapping and folding. Unsnapped, 170 plus 20 is
        // stored as -170, giving -340, which is the same turn as 20. Each piece turns about its
        // own position, not the group's middle.
        const double turned = headingOf(child) - before;
        const GroundPoint centre = positionOf(child);
        forEachGroundPoint(child, [&](GroundPoint& q) { q = turnedAbout(q, centre, turned); });
    }
}

void EditorModel::resizeSelection(double width, double depth) {
    std::vector<std::size_t> resizable;
    for (std::size_t i : selection_) {
        if (const PieceKind* kind = palette_.kindOf(document_.children()[i]);
            kind != nullptr && kind->resizable()) {
            resizable.push_back(i);
        }
    }
    // Pieces of a fixed size are skipped, and a selection made up of them adds no undo step.
    if (resizable.empty()) {
        return;
    }
    const double w = std::max(snapMetres(width), 0.1);
    const double d = std::max(snapMetres(depth), 0.1);
    beginChange();
    for (std::size_t i : resizable) {
        Json& child = document_.children()[i];
        // The kind cannot be null here, since the loop above kept only children whose kind was
        // found.
        PiecePalette::setSize(*palette_.kindOf(child), child, w, d);
    }
}

void EditorModel::duplicateSelection() {
    if (selection_.empty()) {
        return;
    }
    beginChange();
    Json& list = document_.children();
    // Taken before any copy goes in: a copy goes in before the bay, moving what follows it.
    std::vector<Json> originals;
    for (std::size_t i : selection_) {
        originals.push_back(list[i]);
    }
    std::set<std::size_t> copies;
    for (Json& copy : originals) {
        const PieceKind* kind = palette_.kindOf(copy);
        // A child of unknown kind lends its own name as the base, so a copy of Crate1 becomes
        // Crate11.
        std::string base = kind != nullptr ? kind->name : copy.value("name", "Piece");
        copy["name"] = uniqueName(base);
        const GroundPoint p = positionOf(copy);
        // Offset by a metre without snapping, so a piece placed off the grid keeps its exact
        // alignment in the copy.
        setPosition(copy, {roundMetres(p.x + 1.0), roundMetres(p.z + 1.0)});
        forEachGroundPoint(copy, [](GroundPoint& q) {
            q.x += 1.0;
            q.z += 1.0;
        });
        const std::size_t at = document_.endPointIndex();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
        // The bay's index grows with each insertion, so with the bay at 4 two copies land at 4 and
        // 5, and neither moves the other.
        copies.insert(at);
    }
    selection_ = std::move(copies);
}

void EditorModel::deleteSelection() {
    if (selection_.empty()) {
        return;
    }
    beginChange();
    Json& list = document_.children();
    // Goes from the highest index down, because erasing a child shifts those after it: for {1, 3},
    // erasing 1 first would leave 3 pointing at the wrong piece.
    for (auto it = selection_.rbegin(); it != selection_.rend(); ++it) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    selection_.clear();
}

void EditorModel::setStart(GroundPose pose) {
    beginChange();
    document_.setStart(
        {snapMetres(pose.x), snapMetres(pose.z), normalDegrees(snapDegrees(pose.heading))});
}

GroundPose EditorModel::bay() const {
    const Json& end = document_.endPoint();
    const GroundPoint p = positionOf(end);
    return {p.x, p.z, headingOf(end)};
}

void EditorModel::setBay(GroundPose pose) {
    // Read before the bay moves, since the old position is how the last waypoint is recognised as
    // the bay's.
    const GroundPose before = bay();
    beginChange();
    Json& end = document_.endPoint();
    const GroundPoint to{snapMetres(pose.x), snapMetres(pose.z)};
    setPosition(end, to);
    setHeading(end, snapDegrees(pose.heading));
    // A bay moved from (0, 20) to (5, 30) turns [[0, 20]] into [[5, 30]], any mark on that point
    // kept. A route ending elsewhere, such as [[0, 12]], gets [5, 30] appended, and a missing or
    // empty route becomes that one point.
    Json& route = document_.entry()["waypoints"];
    if (!route.is_array() || route.empty()) {
        route = Json::array({Json::array({to.x, to.z})});
    } else if (samePoint(route.back(), {before.x, before.z})) {
        route.back()[0] = to.x;
        route.back()[1] = to.z;
    } else {
        route.push_back(Json::array({to.x, to.z}));
    }
}

void EditorModel::setBaySize(double width, double length) {
    beginChange();
    // The qualified name reaches the free function, which this method's own name would otherwise
    // hide. Neither side may go below 1 m.
    editor::setBaySize(document_.endPoint(),
                       {std::max(snapMetres(width), 1.0), std::max(snapMetres(length), 1.0)});
}

void EditorModel::setParkGear(const std::string& gear) {
    if ((gear != "D" && gear != "R") || gear == parkGear()) {
        return;
    }
    beginChange();
    document_.entry()["parkGear"] = gear;
}

std::string EditorModel::parkGear() const {
    return document_.entry().value("parkGear", "D");
}

std::size_t EditorModel::waypointCount() const {
    const auto route = document_.entry().find("waypoints");
    return route != document_.entry().end() && route->is_array() ? route->size() : 0;
}

void EditorModel::addWaypoint(double x, double z, const std::string& mark) {
    beginChange();
    Json point = Json::array({snapMetres(x), snapMetres(z)});
    // Any other mark is dropped and the waypoint is added plain.
    if (mark == "R" || mark == "D" || mark == "W") {
        point.push_back(mark);
    }
    Json& route = document_.entry()["waypoints"];
    if (!route.is_array()) {
        route = Json::array();
    }
    const GroundPose b = bay();
    // Decided before the insertion, as it is used again after it. With the bay at (0, 20), adding
    // (3, 8) turns [[0, 20]] into [[3, 8], [0, 20]], while [[1, 5]] becomes [[1, 5], [3, 8], [0,
    // 20]].
    const bool endsAtBay = !route.empty() && samePoint(route.back(), {b.x, b.z});
    route.insert(endsAtBay ? route.end() - 1 : route.end(), std::move(point));
    if (!endsAtBay) {
        route.push_back(Json::array({b.x, b.z}));
    }
}

void EditorModel::cycleWaypointMark(std::size_t index) {
    // The last waypoint is refused because it stands for the bay. Adding 1 to the index avoids
    // subtracting from a count of 0, which would wrap round.
    if (index + 1 >= waypointCount()) {
        return;
    }
    beginChange();
    Json& point = document_.entry()["waypoints"][index];
    // Plain, backed to ("R"), driven to ("D"), waited at ("W"), plain again.
    if (point.size() == 2) {
        point.push_back("R");
    } else if (point[2] == "R") {
        point[2] = "D";
    } else if (point[2] == "D") {
        point[2] = "W";
    } else {
        point.erase(2);
    }
}

void EditorModel::deleteWaypoint(std::size_t index) {
    if (index + 1 >= waypointCount()) {
        return;
    }
    beginChange();
    Json& route = document_.entry()["waypoints"];
    route.erase(route.begin() + static_cast<std::ptrdiff_t>(index));
}

void EditorModel::clearRoute() {
    if (waypointCount() <= 1) {
        return;
    }
    beginChange();
    const GroundPose b = bay();
    document_.entry()["waypoints"] = Json::array({Json::array({b.x, b.z})});
}

void EditorModel::setInfo(const std::string& key, Json value) {
    Json& info = document_.entry()["info"];
    // Setting the value already there adds no undo step and leaves the verified mark alone.
    if (info.contains(key) && info[key] == value) {
        return;
    }
    beginChange();
    document_.entry()["info"][key] = std::move(value);
}

bool EditorModel::undo() {
    if (undo_.empty()) {
        return false;
    }
    // Does not go through beginChange, which would empty the redo stack being filled here.
    redo_.push_back({document_});
    document_ = std::move(undo_.back().document);
    undo_.pop_back();
    keepSelectionValid();
    return true;
}

bool EditorModel::redo() {
    if (redo_.empty()) {
        return false;
    }
    // Needs no trimming to kUndoSteps, because each step pushed here was first popped from this
    // stack by undo().
    undo_.push_back({document_});
    document_ = std::move(redo_.back().document);
    redo_.pop_back();
    keepSelectionValid();
    return true;
}

// Snapshots hold no selection, so after a swap the indexes are only checked against the new list;
// those past its end or on the bay are dropped.
void EditorModel::keepSelectionValid() {
    std::set<std::size_t> kept;
    for (std::size_t i : selection_) {
        if (i < pieceCount() && !isBay(i)) {
            kept.insert(i);
        }
    }
    selection_ = std::move(kept);
}

void EditorModel::markVerified(const Json& report) {
    Json mark = Json::object();
    mark["hash"] = document_.contentHash();
    for (const auto& [key, value] : report.items()) {
        // A hash in the report must not replace the one computed here, which isVerified compares.
        // There is no beginChange either, as it would clear the mark; contentHash leaves the mark
        // out, so writing it does not change the hash.
        if (key != "hash") {
            mark[key] = value;
        }
    }
    document_.entry()["verified"] = std::move(mark);
}

void EditorModel::settleAfterSave() {
    // With the start at the origin facing +z, the saved entry equals the one in memory and there
    // is nothing to move.
    if (document_.start() == GroundPose{}) {
        return;
    }
    // The saved entry keeps the verified mark: moving onto the start changes nothing it saves.
    const Json saved = document_.savedEntry();
    beginChange();
    std::string error;
    if (auto moved = LevelDocument::fromJson(saved, error)) {
        document_ = std::move(*moved);
    }
}

}  // namespace editor
