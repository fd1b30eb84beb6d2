#pragma once
// The texts a player reads that the content holds: the English source texts of the message
// catalogue (docs/languages.md). The update script extracts them into the template and the
// catalogue test checks each has its translations.
//
// A text is the string value (or each string of an array value) of a member named in
// kTextKeys, anywhere in a scene, prefab or catalogue file, and the `name` of each entry of
// the cars catalogue. Only texts with a word in them count: numbers, signs and single
// letters ("100", "+", "0.25×", "D") read the same in every language. Left out too: object
// paths ("/Canvas/..."; a behaviour's `text` or `label` field may name the object that
// shows it), a template that is one catalogue value ("${entry.info.levelTitle}", whose
// values are texts of their own) and the developer scenes (kDeveloperScenes), which
// players never reach.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// The content keys whose values a player reads: Text, Button and Toggle texts, the engine
/// control's labels, the first level's hints, the control hints (BindingHintText) and the
/// level catalogue's titles, goals and set titles, and the text fields' placeholders.
inline constexpr std::string_view kTextKeys[] = {
    "text",       "label",          "startLabel", "startingLabel", "runningLabel",
    "levelTitle", "levelObjective", "keyTexts",   "padTexts",      "touchTexts",
    "set",        "hint",           "placeholder"};

/// Scenes only developers open (--scene): the renderer's showcase and the handling track.
inline constexpr std::string_view kDeveloperScenes[] = {"Showcase", "TestTrack"};

struct ContentText {
    std::string text;
    std::string file;  // relative to the content folder's parent: "content/scenes/Menu.json"
};

/// Whether a text has a word in it (two letters in a row), so that it needs translating.
bool needsTranslation(std::string_view text);

/// Whether a value of a text key is a text of the catalogue (see above).
bool isContentText(std::string_view text);

/// Every text of the content folder, in file order (files by name), repeats included.
/// Throws platform::ContentError naming a file that cannot be read or is not JSON.
std::vector<ContentText> findContentTexts(const std::filesystem::path& contentFolder);
