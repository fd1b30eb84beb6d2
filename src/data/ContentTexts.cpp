/*
 * Collects the texts in the content files that need translating, each with the file it came from.
 * findContentTexts reads the JSON files folder by folder, walk searches each document for text
 * keys, and add passes the strings found there through isContentText before keeping them. A text
 * that occurs twice is listed twice.
 */
#include "data/ContentTexts.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/ContentJson.h"
#include "platform/core/TypeRegistry.h"

namespace {

using nlohmann::json;

bool isTextKey(std::string_view key) {
    return std::find(std::begin(kTextKeys), std::end(kTextKeys), key) != std::end(kTextKeys);
}

// Letters of the languages the game ships: ASCII and the Latin blocks up to U+024F, less
// the multiplication and division signs. `at` moves past the character read.
bool letterAt(std::string_view text, std::size_t& at) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and pass
    // for ASCII below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) {
        return (lead >= 'A' && lead <= 'Z') || (lead >= 'a' && lead <= 'z');
    }
    unsigned code = 0;
    int more = 0;
    // The lead byte gives the top bits and how many bytes follow. For "é" (C3 A9) the code starts
    // as 3, and the loop makes it (3 << 6) | 0x29 = 0xE9, a letter.
    if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1F;
        more = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0F;
        more = 2;
    } else {
        code = lead & 0x07;
        more = 3;
    }
    // Stops at the end of the text or at a byte that continues nothing, so a cut-off character
    // never reads past the end or swallows the next one.
    for (; more > 0 && at < text.size() && (byte(at) & 0xC0) == 0x80; --more) {
        code = (code << 6) | (byte(at++) & 0x3F);
    }
    return code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7;
}

// Follows nested arrays to any depth but takes only strings; other values are passed over.
void add(const json& value, const std::string& file, std::vector<ContentText>& out) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (isContentText(text)) {
            out.push_back({text, file});
        }
    } else if (value.is_array()) {
        for (const json& item : value) {
            add(item, file, out);
        }
    }
}

void walk(const json& node, const std::string& file, std::vector<ContentText>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // A text key that holds an object is not a text itself, so the search goes on inside
            // it.
            if (isTextKey(key) && (value.is_string() || value.is_array())) {
                add(value, file, out);
            } else {
                walk(value, file, out);
            }
        }
    } else if (node.is_array()) {
        for (const json& item : node) {
            walk(item, file, out);
        }
    }
}

std::vector<std::filesystem::path> jsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a folder that is missing yields an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting keeps the results in the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Looks for two letters in a row: "OK" needs translating, "x2" and "10 m" do not.
bool needsTranslation(std::string_view text) {
    bool previous = false;
    for (std::size_t at = 0; at < text.size();) {
        const bool letter = letterAt(text, at);
        if (letter && previous) {
            return true;
        }
        previous = letter;
    }
    return false;
}

bool isContentText(std::string_view text) {
    const bool objectPath = text.starts_with("/");
    // A lone placeholder such as "${name}" is left out, while "${count} coins" is kept for its
    // words.
    const bool template_ = text.starts_with("${") && text.ends_with("}") &&
                           text.find("${", 1) == std::string_view::npos;
    return !objectPath && !template_ && needsTranslation(text);
}

std::vector<ContentText> findContentTexts(const std::filesystem::path& contentFolder) {
    std::vector<ContentText> out;
    const std::filesystem::path folderName = contentFolder.lexically_normal();
    // A path ending in a slash has no file name after normalising, so "game/content/" takes
    // "content" from its parent path.
    const std::string root = folderName.has_filename()
                                 ? folderName.filename().string()
                                 : folderName.parent_path().filename().string();
    for (const char* folder : {"scenes", "prefabs", "catalogues"}) {
        for (const auto& path : jsonFiles(contentFolder / folder)) {
            const std::string stem = path.stem().string();
            if (std::string_view(folder) == "scenes" &&
                std::find(std::begin(kDeveloperScenes), std::end(kDeveloperScenes), stem) !=
                    std::end(kDeveloperScenes)) {
                continue;
            }
            const std::string file = root + "/" + folder + "/" + path.filename().string();
            const json document = platform::readContentJson(path, file);
            walk(document, file, out);
            if (document.value("catalogue", "") == "cars" && document.contains("entries")) {
                for (const json& entry : document["entries"]) {
                    // Car names are taken here by their place in the catalogue, as "name" directly
                    // under an entry, without consulting the text keys.
                    if (entry.is_object() && entry.contains("name")) {
                        add(entry["name"], file, out);
                    }
                }
            }
        }
    }
    return out;
}
