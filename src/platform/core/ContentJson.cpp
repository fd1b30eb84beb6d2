#include "platform/ContentJson.h"

#include <fstream>
#include <sstream>

namespace platform {

json parseContentJson(std::string_view text, const std::string& fileLabel) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix; keep its line and
        // column.
        std::string what = e.what();
        if (const auto close = what.find("] "); what.rfind('[', 0) == 0 && close != what.npos) {
            what.erase(0, close + 2);
        }
        throw ContentError(fileLabel + ": invalid JSON: " + what);
    }
}

json readContentJson(const std::filesystem::path& file, const std::string& fileLabel) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContentError(fileLabel + ": cannot open the file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw ContentError(fileLabel + ": cannot read the file");
    }
    return parseContentJson(text.str(), fileLabel);
}

void checkContentKeys(const json& object, std::initializer_list<const char*> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : allowed) {
            known = known || it.key() == key;
        }
        if (!known) {
            std::string expected;
            for (const char* key : allowed) {
                expected += (expected.empty() ? "" : ", ") + std::string(key);
            }
            throw ContentError("unknown key '" + it.key() + "' (expected one of: " + expected +
                               ")");
        }
    }
}

}  // namespace platform
