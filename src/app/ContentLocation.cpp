/*
 * Works out which folder holds the game's content and which icon file goes with it. findContent
 * tries its candidates in order and keeps a record of them, from which missingContentMessage
 * explains a failed search. The tests on folders and files use the error_code overloads, so a path
 * that cannot be examined counts as a no instead of throwing.
 */
#include "app/ContentLocation.h"

namespace kerbside {
namespace fs = std::filesystem;

bool holdsContent(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "scenes", ec);
}

ContentSearch findContent(const std::optional<std::string>& given, const fs::path& programFolder,
                          const fs::path& installedFromProgram, const fs::path& configured) {
    std::vector<fs::path> candidates;
    // A folder given explicitly is the sole candidate: if it is wrong, the search fails instead of
    // falling back to other content.
    if (given) {
        candidates.emplace_back(*given);
    } else {
        if (!programFolder.empty()) {
            // Purely textual: "/opt/k/bin" joined with "../share/k" becomes "/opt/k/share/k",
            // without following symbolic links.
            candidates.push_back((programFolder / installedFromProgram).lexically_normal());
        }
        if (!configured.empty()) {
            candidates.push_back(configured);
        }
    }
    ContentSearch search;
    for (const fs::path& candidate : candidates) {
        // Recorded before the test, so that a failed search can name each folder it looked at.
        search.tried.push_back(candidate);
        if (holdsContent(candidate)) {
            search.found = candidate;
            break;
        }
    }
    return search;
}

std::string missingContentMessage(const ContentSearch& search) {
    if (search.tried.empty()) {
        return "no folder to look for the game's content in; give one with --content-dir";
    }
    std::string message = "the game's content was not found:";
    for (const fs::path& folder : search.tried) {
        std::error_code ec;
        message += fs::is_directory(folder, ec)
                       ? " '" + folder.string() + "' has no scenes/ folder;"
                       : " '" + folder.string() + "' does not exist;";
    }
    message += " give the content folder with --content-dir";
    return message;
}

fs::path findIcon(const fs::path& contentFolder, const std::string& iconName,
                  const fs::path& fallback) {
    std::error_code ec;
    fs::path content = fs::absolute(contentFolder, ec).lexically_normal();
    // "/a/content/" has an empty filename. Without this step the parent_path below would strip
    // just the separator and look for icons inside the content folder instead of beside it.
    if (content.filename().empty()) {
        content = content.parent_path();  // a trailing separator
    }
    const fs::path installed =
        content.parent_path() / "icons" / "hicolor" / "256x256" / "apps" / (iconName + ".png");
    if (fs::is_regular_file(installed, ec)) {
        return installed;
    }
    if (!fallback.empty() && fs::is_regular_file(fallback, ec)) {
        return fallback;
    }
    return {};
}

}  // namespace kerbside
