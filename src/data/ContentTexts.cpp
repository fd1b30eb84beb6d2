#include "data/ContentTexts.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/TypeRegistry.h"

namespace {

using nlohmann::json;

bool isTextKey(std::string_view key) {
    return std::find(std::begin(kTextKeys), std::end(kTextKeys), key) != std::end(kTextKeys);
}

bool isLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

void add(const json& value, const std::string& file, std::vector<ContentText>& out) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (needsTranslation(text)) {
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
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool needsTranslation(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (isLetter(static_cast<unsigned char>(text[i])) &&
            isLetter(static_cast<unsigned char>(text[i + 1]))) {
            return true;
        }
    }
    return false;
}

std::vector<ContentText> findContentTexts(const std::filesystem::path& contentFolder) {
    std::vector<ContentText> out;
    const std::filesystem::path folderName = contentFolder.lexically_normal();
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
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const json document = json::parse(text.str(), nullptr, false);
            if (document.is_discarded()) {
                throw platform::ContentError(file + ": is not JSON");
            }
            walk(document, file, out);
            if (document.value("catalogue", "") == "cars" && document.contains("entries")) {
                for (const json& entry : document["entries"]) {
                    if (entry.is_object() && entry.contains("name")) {
                        add(entry["name"], file, out);
                    }
                }
            }
        }
    }
    return out;
}
