/*
 * Walks up from the wanted directory to the nearest existing ancestor, noting what is missing,
 * then creates those directories from the outermost inwards. Each is made with an explicit
 * owner-only mode.
 */
#include "OwnerOnlyDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace platform {

bool createOwnerOnlyDirectory(const std::filesystem::path& directory, std::string& error) {
    namespace fs = std::filesystem;
    const auto quoted = [](const fs::path& path) { return "'" + path.string() + "'"; };
    fs::path normal = directory.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path()) {
        normal = normal.parent_path();  // "a/b/" names the same directory as "a/b"
    }
    std::vector<fs::path> missing;
    for (fs::path current = normal; !current.empty(); current = current.parent_path()) {
        std::error_code ec;
        const fs::file_status status = fs::status(current, ec);
        if (fs::exists(status)) {
            if (!fs::is_directory(status)) {
                error = quoted(current) + " is not a directory";
                return false;
            }
            break;
        }
        // A path whose status cannot be read also lands here, leaving mkdir to report the cause.
        missing.push_back(current);
        // The root is its own parent, so without this check the walk would never end.
        if (current == current.parent_path()) {
            break;
        }
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST means another process made it since the walk, which counts as success.
        if (::mkdir(it->c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            const int cause = errno;
            error = "cannot create " + quoted(*it) + ": " + std::generic_category().message(cause);
            return false;
        }
    }
    return true;
}

}  // namespace platform
