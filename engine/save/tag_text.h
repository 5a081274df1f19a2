// The text of a tag file written without building a document: each entry is encoded straight into
// a reused buffer as the file prints it (the whole file pretty-printed with one tab per level, keys in
// byte order), and the file is put together from its entries. The bytes are those the JSON codec
// prints for the same tags (tag_codec.h's SerializeTagFile); what this cannot print exactly (strings
// that are not valid UTF-8) is left to the codec. For the engine's own files only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/date_time.h"

namespace tw::tag_text {

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);
/// Appends `text` as a quoted JSON string, escaped as the codec escapes it; false (and `out`
/// unspecified) when it is not valid UTF-8.
bool AppendQuoted(std::string& out, std::string_view text);
/// Appends `text` quoted: directly when it can, else (not UTF-8) through the codec.
void AppendQuotedAnyway(std::string& out, std::string_view text);

/// The entry {"type": type, "value": value} as it stands inside a file, from its opening brace to its
/// closing one. False (and `out` unspecified) when a string in it is not valid UTF-8.
bool Entry(std::string& out, std::string_view type, std::int32_t value);
bool Entry(std::string& out, bool value);
bool Entry(std::string& out, std::string_view value);
bool Entry(std::string& out, const DateTime& value);
/// {"of": ..., "type": "list", "value": [...]}.
template <class T>
bool ListEntry(std::string& out, const std::vector<T>& values);
/// {"of": ..., "type": "dict", "value": {...}}.
template <class T>
bool DictEntry(std::string& out, const std::map<std::string, T>& values);

/// One tag of a file: its name and its entry's text.
struct TaggedText {
  std::string_view tag;
  std::string_view text;
};

/// The file's first lines, up to the tags; then each tag in byte order of the names; then the end.
void BeginFile(std::string& out);
void AppendTag(std::string& out, std::string_view tag, std::string_view text, bool first);
void EndFile(std::string& out, bool anyTags);

}  // namespace tw::tag_text
