#pragma once
// The pieces the editor can place: one entry each in the catalogue
// catalogues/editorpieces.json, so a new prefab is one more line there. An entry:
//
//   {"id": "kerb", "label": "Kerb", "name": "Kerb", "size": [6, 0.4],
//    "piece": {"prefab": "DriveKerb", "override": {"": {"BoxCollider": {"size": ["$w", 1, "$d"]},
//                                                      "Renderer": {"size": ["$w", 0, "$d"]}}}}}
//
// `piece` is what a new piece of the layout is made from; "$w" and "$d" stand for its width
// (x) and depth (z) wherever they appear, and are the places a resize writes. `size` is the
// size a new piece gets, and the footprint the editor selects a piece of fixed size by.
// `name` is the first part of the names new pieces get (Kerb1, Kerb2, ...). A layout child
// belongs to the entry whose prefab it instances or, for a plain object, whose first
// component's shape and material it shares.

#include <optional>
#include <string>
#include <vector>

#include "editor/CanonicalJson.h"

namespace editor {

struct PieceKind {
    std::string id;
    std::string label;
    std::string name;
    double width = 1.0;
    double depth = 1.0;
    Json piece;
    /// JSON pointers (into a piece) of the arrays that hold "$w" or "$d" in the template.
    std::vector<std::string> sizeSlots;
    bool resizable() const { return !sizeSlots.empty(); }
};

class PiecePalette {
  public:
    /// Reads the palette's catalogue entries; throws std::runtime_error naming the entry
    /// that is not one.
    static PiecePalette fromEntries(const Json& entries);
    /// catalogues/editorpieces.json of a content folder.
    static PiecePalette fromContent(const std::string& contentDirectory);

    const std::vector<PieceKind>& kinds() const { return kinds_; }
    const PieceKind* find(const std::string& id) const;
    /// The kind a layout child belongs to, or null for one the palette does not know.
    const PieceKind* kindOf(const Json& child) const;

    /// A new layout child of that kind, named `name`, at the ground point, turned by
    /// `heading` degrees, of the given size (used where the kind is resizable).
    Json makePiece(const PieceKind& kind, const std::string& name, double x, double z,
                   double heading, double width, double depth) const;

    /// The child's size: read from its first size slot, else the kind's.
    static void sizeOf(const PieceKind& kind, const Json& child, double& width, double& depth);
    /// Writes the size into every slot of the child (creating the slots it lacks).
    static void setSize(const PieceKind& kind, Json& child, double width, double depth);

  private:
    std::vector<PieceKind> kinds_;
};

}  // namespace editor
