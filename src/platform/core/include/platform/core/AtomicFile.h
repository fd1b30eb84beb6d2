#pragma once
// Whole-file writes that a reader never sees half done and a full disk cannot spoil, and the
// whole-file read that goes with them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Makes `bytes` the whole of `file`: writes them to a new file in the same folder, checks
/// every write, the flush to disk and the close, then renames it over `file`. On failure
/// `file` is left as it was, nothing is left beside it, and *error (when not null) says
/// why, naming the file. A symbolic link is followed and the file it names replaced. A
/// `file` that exists but is not a regular file (a device such as /dev/null, a pipe)
/// cannot be replaced, so it is written in place, its errors checked just the same.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string* error);

/// The whole of `file` as bytes, or nothing when it cannot be opened or read to its end;
/// then `problem`, when given, says which ("cannot open the file", "cannot read the file").
std::optional<std::string> readWholeFile(const std::filesystem::path& file,
                                         std::string* problem = nullptr);

}  // namespace platform
