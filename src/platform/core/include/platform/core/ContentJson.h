#pragma once
// Reading content files as JSON, with errors that name the file.
//
// Every content loader (scenes, prefabs, the asset table, catalogues) reads its text
// through these, so a malformed file is reported the same way everywhere:
//   "scenes/Speedway.json: invalid JSON: parse error at line 3, column 9: syntax error
//    while parsing object - unexpected '}'; expected string literal"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace platform {

/// Parses text; throws ContentError naming `fileLabel`, with the line and column of the
/// first error.
json parseContentJson(std::string_view text, const std::string& fileLabel);

/// How deeply lists and objects may nest in a content file (the shipped content needs
/// about 20). The loaders walk documents recursively, so a deeper file is refused before
/// they could run out of stack.
constexpr int kMaxContentNesting = 128;

/// parseContentJson for a file the loaders build from; also throws ContentError naming
/// `fileLabel` when lists and objects nest deeper than kMaxContentNesting:
///   "scenes/Deep.json: lists and objects nest deeper than 128 levels"
json parseContentFile(std::string_view text, const std::string& fileLabel);

/// Whether lists and objects in `text` nest deeper than `levels`; brackets in strings do
/// not count. Reads the text only, so it answers for text that is not valid JSON too.
bool nestsDeeperThan(std::string_view text, int levels);

/// The fast path of parseContentJson: the value of `text` as simdjson reads it, or nothing
/// where it cannot stand in for nlohmann's parser. That is any text it rejects (the
/// thorough parser then words the message), and the few values it would hold differently:
/// an integer past 64 bits (a float to nlohmann) and a negative zero ("-0" is a signed
/// integer to nlohmann, "-0.0" a float). It also leaves text that nests deeper than
/// kMaxContentNesting. Where it gives a value, the value is the thorough parser's, of the
/// same JSON types; it is there because it is the quicker parser.
std::optional<json> parseJsonFast(std::string_view text);

/// The whole text of a file; throws ContentError naming `fileLabel` when it cannot be read.
std::string readContentText(const std::filesystem::path& file, const std::string& fileLabel);

/// Reads and parses a file (as parseContentFile); throws ContentError naming `fileLabel`
/// when the file cannot be read, is not valid JSON or nests too deeply. `fileLabel` is what
/// messages show (a path relative to the content folder), so messages never carry the machine's
/// folders.
json readContentJson(const std::filesystem::path& file, const std::string& fileLabel);

/// As readContentJson, but the parsed document is shared, read only, with every other
/// reader of the same file for as long as the file's text stays the same: loading a scene
/// again parses none of its unchanged files. Throws as readContentJson does.
std::shared_ptr<const json> readSharedContentJson(const std::filesystem::path& file,
                                                  const std::string& fileLabel);

/// Drops every shared document and every catalogue index, so the next read of each file
/// parses it (a cold load).
void forgetSharedContentJson();
/// False when the text `document` was parsed from, as readSharedContentJson(file) keeps
/// it, spells none of `words` and holds no "\u" escape (which could spell any of them);
/// true otherwise, also when that text is no longer kept. Lets a reader skip looking
/// through a large document for keys its file cannot hold.
bool sharedContentMayMention(const std::filesystem::path& file,
                             const std::shared_ptr<const json>& document,
                             std::initializer_list<std::string_view> words);

/// Throws ContentError("unknown key 'x' (expected one of: a, b)") for the first key of a
/// JSON object that is not allowed: content files reject unknown keys so that a misspelt
/// key is an error rather than a silently ignored setting.
void checkContentKeys(const json& object, std::initializer_list<std::string_view> allowed);

}  // namespace platform
