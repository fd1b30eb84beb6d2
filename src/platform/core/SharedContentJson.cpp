// Parsed content files shared between loads. A scene loaded again (a level restarted, the
// menu reopened) reads its files again but parses only the ones whose text changed: the
// comparison is on the whole text, so an edited file is always parsed afresh, however
// quickly it was rewritten.

#include <mutex>
#include <unordered_map>

#include "platform/ContentJson.h"

namespace platform {

namespace {

// Past this much text the store starts over, so a process that reads many different
// files (a fuzzer, a test making content folders) never grows without bound.
constexpr std::size_t kMaxSharedText = 32u << 20;

struct SharedDocument {
    std::string text;
    std::shared_ptr<const json> document;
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

}  // namespace

std::shared_ptr<const json> readSharedContentJson(const std::filesystem::path& file,
                                                  const std::string& fileLabel) {
    std::string text = readContentText(file, fileLabel);
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    const std::string key = (ec ? file : absolute).lexically_normal().string();
    SharedDocuments& documents = shared();
    {
        std::lock_guard lock(documents.mutex);
        if (const auto it = documents.byPath.find(key);
            it != documents.byPath.end() && it->second.text == text) {
            return it->second.document;
        }
    }
    // Parsed outside the lock; a file that fails to parse is not kept.
    auto document = std::make_shared<const json>(parseContentJson(text, fileLabel));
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
    documents.byPath.emplace(key, SharedDocument{std::move(text), document});
    return document;
}

void forgetSharedContentJson() {
    SharedDocuments& documents = shared();
    std::lock_guard lock(documents.mutex);
    documents.byPath.clear();
    documents.textBytes = 0;
}

}  // namespace platform
