#pragma once
// A large catalogue read without holding it: the file is read once in pieces, and each
// entry is kept "slim", its small values parsed and its large ones (a level's layout) left
// in the file, read back only for the entry that needs them. So a catalogue of hundreds of
// levels costs a scene load little more memory or time than one of a dozen, since a load
// builds only one level's layout (content-format.md, "buildOnly").
//
// The index of a file is shared between loads while the file's size, modification time and
// inode stay the same. Whatever the quick scan cannot vouch for (not valid JSON, an entry
// that is not an object, an escape in a key, nesting past the content limit) is handed to
// the thorough parser, so messages about a broken catalogue are the same as for any file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// Catalogue files at least this large are indexed; smaller ones are parsed whole.
inline constexpr std::uintmax_t kIndexedCatalogueBytes = 256u << 10;

/// A value of an entry's top level written in more bytes than this stays in the file.
inline constexpr std::size_t kKeptValueBytes = 512;

class CatalogueIndex {
  public:
    /// The whole file as the thorough parser read it, when the quick scan handed it over
    /// (then its shape is still to be checked, and nothing is left in the file); else null.
    const json* whole() const { return whole_.get(); }
    /// The file's entries, in order, when whole() is null. Each is a JSON object whose large
    /// values are markers (isLeftInFile); fullEntry() has them all.
    const std::vector<json>& slimEntries() const { return slim_; }
    /// Entry `i` as written, read back from the file; the last few read are kept, so loading
    /// the same level again reads nothing. Throws ContentError naming the file when it can
    /// no longer be read as it was indexed.
    std::shared_ptr<const json> fullEntry(std::size_t i) const;
    /// False when the text spells neither "childrenFrom" nor "$catalogue" and holds no
    /// "\u" escape (which could spell either): nothing in it needs expanding.
    bool mayNeedExpanding() const { return mayNeedExpanding_; }
    /// The list made from this file's entries for `key` (a "$catalogue" reference as
    /// written), made by `make` on the first load that asks and kept with the index, so a
    /// scene loaded again copies no entry. `added` is the list of entries a catalogue source
    /// adds (or null): the kept list serves loads given the same one, and is made again for
    /// another. What `make` throws reaches the caller, and nothing is kept.
    std::shared_ptr<const json> keptList(const std::string& key,
                                         const std::shared_ptr<const json>& added,
                                         const std::function<json()>& make) const;

    /// Whether a value of a slim entry is a marker for a value left in the file.
    static bool isLeftInFile(const json& value);

  private:
    friend class CatalogueScan;
    friend std::shared_ptr<const CatalogueIndex> indexCatalogue(const std::filesystem::path&,
                                                                const std::string&);

    std::filesystem::path file_;
    std::string label_;
    std::vector<json> slim_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans_;  // offset, length in the file
    bool mayNeedExpanding_ = false;
    std::uintmax_t size_ = 0;
    std::filesystem::file_time_type written_{};
    std::uint64_t inode_ = 0;
    std::shared_ptr<const json> whole_;
    mutable std::mutex readMutex_;
    mutable std::vector<std::pair<std::size_t, std::shared_ptr<const json>>> read_;  // newest last
    mutable std::mutex listsMutex_;
    struct Kept {
        std::shared_ptr<const json> added;  // held, so no other list takes its address
        std::shared_ptr<const json> list;
    };
    mutable std::map<std::string, Kept> lists_;  // keptList(), by key
};

/// The index of a catalogue file, made or taken from the last load. Throws ContentError
/// "label: ..." when the file cannot be read or is not valid JSON; the catalogue's own
/// shape is checked by the scan, or for the caller to check on whole().
std::shared_ptr<const CatalogueIndex> indexCatalogue(const std::filesystem::path& file,
                                                     const std::string& label);

/// Drops every index kept, so the next load reads each catalogue again (a cold load).
void forgetCatalogueIndexes();

}  // namespace platform
