#pragma once
// The level being edited, kept on disk as the player works, so closing the game (or a
// crash) loses no work: `<data folder>/editor-draft.json` holds the level in its saved form
// with the file name it is saved under. The editor writes it a moment after each change
// and when it leaves the scene, picks it up when it opens with nothing in hand, and removes
// it once the level is saved. Outside the levels folder, so the game never lists a draft
// as a level.

#include <filesystem>
#include <optional>
#include <string>

#include "editor/LevelDocument.h"

namespace platform {
class Engine;
}

namespace editor {

struct EditorDraft {
    LevelDocument document;
    std::string fileName;
    bool fileNameChosen = false;
};

/// `<data folder>/editor-draft.json`, or an empty path when the game keeps no files.
std::filesystem::path draftFile(const platform::Engine& engine);

/// Writes the draft whole or not at all; false (with `error`) when it could not be written.
bool writeDraft(const platform::Engine& engine, const EditorDraft& draft, std::string* error);

/// The draft left by an earlier visit, or nothing when there is none or it cannot be read
/// (a draft that cannot be read is logged and left where it is).
std::optional<EditorDraft> readDraft(const platform::Engine& engine);

void removeDraft(const platform::Engine& engine);

}  // namespace editor
