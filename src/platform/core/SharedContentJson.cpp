// Parsed content files shared between loads. A scene loaded again (a level restarted, the
// menu reopened) reads its files again but parses only the ones whose text changed: the
// comparison is on the whole text, so an edited file is always parsed afresh, however
// quickly it was rewritten.

#include <string.h>  // memmem

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CatalogueIndex.h"
#include "platform/core/ContentJson.h"

namespace platform {

namespace {

// Past this much text the store starts over, so a process that reads many different
// files (a fuzzer, a test making content folders) never grows without bound.
constexpr std::size_t kMaxSharedText = 32u << 20;

struct SharedDocument {
    std::string text;
    std::shared_ptr<const json> document;
    // sharedContentMayMention()'s verdicts on this text, by the words asked about (joined
    // with NULs). The text never changes under an entry, so neither do they; a load asks
    // the same question of the levels catalogue every time.
    std::vector<std::pair<std::string, bool>> mentions;
};

struct SharedDocuments {
    std::mutex mutex;
    std::unordered_map<std::string, SharedDocument> byPath;
    std::size_t textBytes = 0;
};

SharedDocuments& shared() {
    static SharedDocuments documents;
    return documents;
}

std::string storeKey(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

}  // namespace

std::shared_ptr<const json> readSharedContentJson(const std::filesystem::path& file,
                                                  const std::string& fileLabel) {
    std::string text = readContentText(file, fileLabel);
    const std::string key = storeKey(file);
    SharedDocuments& documents = shared();
    {
        std::lock_guard lock(documents.mutex);
        if (const auto it = documents.byPath.find(key);
            it != documents.byPath.end() && it->second.text == text) {
            return it->second.document;
        }
    }
    // Parsed outside the lock; a file that fails to parse is not kept.
    auto document = std::make_shared<const json>(parseContentFile(text, fileLabel));
    std::lock_guard lock(documents.mutex);
    if (const auto it = documents.byPath.find(key); it != documents.byPath.end()) {
        documents.textBytes -= it->second.text.size();
        documents.byPath.erase(it);
    }
    if (documents.textBytes + text.size() > kMaxSharedText) {
        documents.byPath.clear();
        documents.textBytes = 0;
    }
    documents.textBytes += text.size();
    documents.byPath.emplace(key, SharedDocument{std::move(text), document, {}});
    return document;
}

bool sharedContentMayMention(const std::filesystem::path& file,
                             const std::shared_ptr<const json>& document,
                             std::initializer_list<std::string_view> words) {
    SharedDocuments& documents = shared();
    std::lock_guard lock(documents.mutex);
    const auto it = documents.byPath.find(storeKey(file));
    if (it == documents.byPath.end() || it->second.document != document) {
        return true;
    }
    std::string question;
    for (const std::string_view word : words) {
        question.append(word).push_back('\0');
    }
    std::vector<std::pair<std::string, bool>>& known = it->second.mentions;
    if (const auto asked = std::find_if(known.begin(), known.end(),
                                        [&](const auto& m) { return m.first == question; });
        asked != known.end()) {
        return asked->second;
    }
    const std::string& text = it->second.text;
    // memmem, not std::string::find: this runs over whole catalogues, where a word's first
    // letter is common, and the C library's search skips ahead.
    const auto contains = [&](std::string_view word) {
        return memmem(text.data(), text.size(), word.data(), word.size()) != nullptr;
    };
    // An escape: backslashes are rare in content, and memchr's search for one byte is
    // quicker than memmem's for the two of "\\u".
    const auto escapes = [&] {
        const char* at = text.data();
        const char* const end = text.data() + text.size();
        while (const void* found = std::memchr(at, '\\', static_cast<std::size_t>(end - at))) {
            at = static_cast<const char*>(found) + 1;
            if (at != end && *at == 'u') {
                return true;
            }
            at += at != end ? 1 : 0;  // past the escaped character: "\\\\u" is no escape
        }
        return false;
    };
    const bool mentioned = escapes() || std::any_of(words.begin(), words.end(), contains);
    known.emplace_back(std::move(question), mentioned);
    return mentioned;
}

void forgetSharedContentJson() {
    forgetCatalogueIndexes();
    SharedDocuments& documents = shared();
    std::lock_guard lock(documents.mutex);
    documents.byPath.clear();
    documents.textBytes = 0;
}

}  // namespace platform
