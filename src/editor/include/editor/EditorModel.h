#pragma once
// What the level editor does to a level, without any screen: the document, the pieces
// selected, snapping, the route, and undo and redo. The LevelEditor behaviour turns
// clicks, keys and automation calls into these calls and shows the result; tests drive it
// directly.
//
// Every change is one undo step (at most kUndoSteps are kept, the oldest dropped first)
// and clears the level's verified mark. Selections are indices into the layout's
// children; the `EndPoint` child is the bay and is never among them (the bay has calls
// of its own). Moves snap to kSnapMetres and turns to kSnapDegrees while snapping is on.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "editor/LevelDocument.h"
#include "editor/PiecePalette.h"

namespace editor {

inline constexpr std::size_t kUndoSteps = 200;
inline constexpr double kSnapMetres = 0.5;
inline constexpr double kSnapDegrees = 15.0;

class EditorModel {
  public:
    explicit EditorModel(PiecePalette palette, LevelDocument document = LevelDocument::blank());

    const LevelDocument& document() const { return document_; }
    const PiecePalette& palette() const { return palette_; }
    /// Replaces the level (opening another one); undoable like any change.
    void open(LevelDocument document);

    // --- Snapping ---------------------------------------------------------------------
    /// Whether edits snap now: the setting, unless a key held turns it off for the moment.
    bool snapping() const { return snapping_ && !heldOff_; }
    /// The setting the snapping key switches.
    bool snapSetting() const { return snapping_; }
    void setSnapping(bool on) { snapping_ = on; }
    /// While a key is held (Alt), nothing snaps whatever the setting.
    void setSnapHeldOff(bool held) { heldOff_ = held; }
    /// A length or a heading as snapping would leave it (unchanged while snapping is off,
    /// rounded to centimetres and tenths of a degree either way).
    double snapMetres(double value) const;
    double snapDegrees(double value) const;

    // --- Pieces -----------------------------------------------------------------------
    /// Adds a piece of that palette kind at the point (snapped), selects it alone and
    /// returns its index; -1 for an unknown kind.
    int place(const std::string& kind, double x, double z, double heading = 0.0);
    const std::set<std::size_t>& selection() const { return selection_; }
    void select(std::size_t index, bool add);
    void selectNone() { selection_.clear(); }
    /// Selects every piece whose position lies in the ground rectangle (any two corners);
    /// `add` keeps what was selected.
    void selectBox(GroundPoint a, GroundPoint b, bool add);
    /// The topmost piece (latest in the layout) whose footprint holds the point, or -1.
    int pieceAt(GroundPoint point) const;
    /// Moves every selected piece by the offset; with snapping each lands on the grid.
    void moveSelection(double dx, double dz);
    /// Turns every selected piece by `degrees` about its own centre.
    void rotateSelection(double degrees);
    /// Sets the size of every selected resizable piece.
    void resizeSelection(double width, double depth);
    /// Copies the selected pieces 1 m across and up, and selects the copies.
    void duplicateSelection();
    void deleteSelection();
    /// The kind, footprint and pose of a piece (size: the kind's for fixed pieces).
    struct PieceView {
        std::string name;
        std::string kind;  ///< palette id, "" for a piece the palette does not know
        GroundPoint position;
        double heading = 0.0;
        double width = 1.0;
        double depth = 1.0;
        bool resizable = false;
    };
    PieceView view(std::size_t index) const;
    std::size_t pieceCount() const { return document_.children().size(); }
    bool isBay(std::size_t index) const { return index == document_.endPointIndex(); }

    // --- The start, the bay and the route --------------------------------------------------
    void setStart(GroundPose pose);
    /// Moves and turns the bay (its open end faces the heading's back); the route's last
    /// point, the bay centre, follows it.
    void setBay(GroundPose pose);
    GroundPose bay() const;
    void setBaySize(double width, double length);
    /// "D" (nose first) or "R" (backed in); anything else is ignored.
    void setParkGear(const std::string& gear);
    std::string parkGear() const;
    /// Adds a route point before the bay centre (the route always ends there); `mark` ""
    /// for a plain point, "R" or "D" to end a leg in that gear.
    void addWaypoint(double x, double z, const std::string& mark = "");
    /// Cycles a point's mark: plain, "R", "D". The bay centre's point cannot be changed.
    void cycleWaypointMark(std::size_t index);
    void deleteWaypoint(std::size_t index);
    /// Every point but the bay centre removed.
    void clearRoute();
    std::size_t waypointCount() const;

    // --- The level's texts and numbers ----------------------------------------------------
    void setInfo(const std::string& key, Json value);

    // --- Undo ------------------------------------------------------------------------
    bool undo();
    bool redo();
    std::size_t undoDepth() const { return undo_.size(); }
    std::size_t redoDepth() const { return redo_.size(); }

    /// Marks the level verified as it is now (the checker's report); not an undo step.
    void markVerified(const Json& report);
    /// The document after a save: moved onto the start (see LevelDocument), start at the
    /// origin. Not an undo step when nothing moves.
    void settleAfterSave();

  private:
    struct Snapshot {
        LevelDocument document;
    };
    /// Records the level as it is before a change.
    void beginChange();
    std::string uniqueName(const std::string& base) const;
    void keepSelectionValid();

    PiecePalette palette_;
    LevelDocument document_;
    std::set<std::size_t> selection_;
    bool snapping_ = true;
    bool heldOff_ = false;
    std::vector<Snapshot> undo_;
    std::vector<Snapshot> redo_;
};

}  // namespace editor
