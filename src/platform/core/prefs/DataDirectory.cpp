/*
 * Chooses the folder for saved data by trying XDG_DATA_HOME, then HOME, then a folder under the
 * working directory. It only computes a path and creates nothing. The overload without arguments
 * passes the process environment to the other one, which takes any lookup.
 */
#include "platform/core/DataDirectory.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr const char* kAppDirectory = "kerbside";
constexpr const char* kFallbackDirectory = "kerbside-data";

// The path in `name`, if it is set to an absolute path.
std::filesystem::path absoluteVariable(const EnvironmentLookup& getenv, const char* name) {
    const char* value = getenv ? getenv(name) : nullptr;
    if (value == nullptr || *value == '\0') {
        return {};
    }
    // A relative value counts as unset: XDG_DATA_HOME=data with HOME=/home/u gives
    // /home/u/.local/share/kerbside.
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

}  // namespace

std::filesystem::path defaultDataDirectory(const EnvironmentLookup& getenv) {
    if (auto xdg = absoluteVariable(getenv, "XDG_DATA_HOME"); !xdg.empty()) {
        return xdg / kAppDirectory;
    }
    if (auto home = absoluteVariable(getenv, "HOME"); !home.empty()) {
        return home / ".local" / "share" / kAppDirectory;
    }
    // The error_code form does not throw when the working directory cannot be read; the fallback
    // then stays relative.
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    std::filesystem::path fallback =
        ec ? std::filesystem::path(kFallbackDirectory) : here / kFallbackDirectory;
    log::warning("Neither XDG_DATA_HOME nor HOME is set to an absolute path; saving game data in " +
                 fallback.string());
    return fallback;
}

std::filesystem::path defaultDataDirectory() {
    return defaultDataDirectory([](const char* name) { return std::getenv(name); });
}

}  // namespace platform
