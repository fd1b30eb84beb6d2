// Parsed content files shared between loads. A scene loaded again (a level restarted, the
// menu reopened) reads its files again but parses only the ones whose text changed: the
// comparison is on the whole text, so an edited file is always parsed afresh, however
// quickly it was rewritten.

#include <fstream>
#include <iterator>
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

std::string readText(const std::filesystem::path& file, const std::string& fileLabel) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContentError(fileLabel + ": cannot open the file");
    }
    std::string text;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever the size said (a file still growing, a size it cannot tell), read to the end.
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw ContentError(fileLabel + ": cannot read the file");
    }
    return text;
}

}  // namespace

std::shared_ptr<const json> readSharedContentJson(const std::filesystem::path& file,
                                                  const std::string& fileLabel) {
    std::string text = readText(file, fileLabel);
    const std::string key = std::filesystem::absolute(file).lexically_normal().string();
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
