#include "platform/core/ContentJson.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/AtomicFile.h"

namespace platform {

namespace {

json parseThorough(std::string_view text, const std::string& fileLabel) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for a double (an out_of_range error, no
        // less a fault of the file). Drop nlohmann's "[json.exception.parse_error.101] "
        // prefix; keep its line and column.
        std::string what = e.what();
        if (const auto close = what.find("] "); what.rfind('[', 0) == 0 && close != what.npos) {
            what.erase(0, close + 2);
        }
        throw ContentError(fileLabel + ": invalid JSON: " + what);
    }
}

}  // namespace

json parseContentJson(std::string_view text, const std::string& fileLabel) {
    if (std::optional<json> parsed = parseJsonFast(text)) {
        return std::move(*parsed);
    }
    return parseThorough(text, fileLabel);
}

json parseContentFile(std::string_view text, const std::string& fileLabel) {
    // The fast parser leaves anything nested that deeply, so only what it leaves is scanned.
    if (std::optional<json> parsed = parseJsonFast(text)) {
        return std::move(*parsed);
    }
    if (nestsDeeperThan(text, kMaxContentNesting)) {
        throw ContentError(fileLabel + ": lists and objects nest deeper than " +
                           std::to_string(kMaxContentNesting) + " levels");
    }
    return parseThorough(text, fileLabel);
}

bool nestsDeeperThan(std::string_view text, int levels) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > levels) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string readContentText(const std::filesystem::path& file, const std::string& fileLabel) {
    std::string problem;
    std::optional<std::string> text = readWholeFile(file, &problem);
    if (!text) {
        throw ContentError(fileLabel + ": " + problem);
    }
    return std::move(*text);
}

json readContentJson(const std::filesystem::path& file, const std::string& fileLabel) {
    return parseContentFile(readContentText(file, fileLabel), fileLabel);
}

void checkContentKeys(const json& object, std::initializer_list<std::string_view> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Runs over every object of every load: the lengths, known when the list is
        // written, rule out most keys before a byte is compared.
        const std::string_view key = it.key();
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::string expected;
            for (const std::string_view known : allowed) {
                expected += (expected.empty() ? "" : ", ") + std::string(known);
            }
            throw ContentError("unknown key '" + it.key() + "' (expected one of: " + expected +
                               ")");
        }
    }
}

}  // namespace platform
