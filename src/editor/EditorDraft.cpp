/*
 * Keeps one editor draft as a JSON file in the engine's data directory, holding the level with its
 * file name and whether that name was chosen. Writing and reading must agree on the three keys
 * used here. Without a data directory the path is empty, and writing, reading and removing all
 * treat that as nothing to do.
 */
#include "editor/EditorDraft.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace editor {

std::filesystem::path draftFile(const platform::Engine& engine) {
    if (engine.dataDirectory().empty()) {
        return {};
    }
    return engine.dataDirectory() / "editor-draft.json";
}

bool writeDraft(const platform::Engine& engine, const EditorDraft& draft, std::string* error) {
    const std::filesystem::path file = draftFile(engine);
    if (file.empty()) {
        return true;  // nowhere to keep it: the game keeps no files
    }
    Json out = Json::object();
    out["fileName"] = draft.fileName;
    out["fileNameChosen"] = draft.fileNameChosen;
    out["level"] = draft.document.savedEntry();
    return platform::writeFileAtomically(file, out.dump(2) + "\n", error);
}

std::optional<EditorDraft> readDraft(const platform::Engine& engine) {
    const std::filesystem::path file = draftFile(engine);
    const std::optional<std::string> text =
        file.empty() ? std::nullopt : platform::readWholeFile(file);
    // No directory and no readable file both end here quietly; only text that was read but cannot
    // be used earns a warning.
    if (!text) {
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value that is not an object, so it
    // falls through to the warning below with the default reason.
    const Json saved = Json::parse(*text, nullptr, false);
    std::string error = "it is not a JSON object with a level";
    std::optional<LevelDocument> document;
    if (saved.is_object() && saved.contains("level")) {
        document = LevelDocument::fromJson(saved["level"], error);
    }
    if (!document) {
        platform::log::warning("editor: the draft " + file.string() + " cannot be read (" + error +
                               "); it is left as it is");
        return std::nullopt;
    }
    EditorDraft draft{std::move(*document), "", false};
    // The name is optional: if missing or not a string, it stays empty and the level is still
    // restored.
    if (saved.contains("fileName") && saved["fileName"].is_string()) {
        draft.fileName = saved["fileName"].get<std::string>();
    }
    draft.fileNameChosen = saved.value("fileNameChosen", false);
    return draft;
}

void removeDraft(const platform::Engine& engine) {
    const std::filesystem::path file = draftFile(engine);
    if (!file.empty()) {
        // The error-code overload reports failure without throwing, and the result is dropped, so
        // removing an absent draft is harmless.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

}  // namespace editor
