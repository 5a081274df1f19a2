// Encoding and decoding of tag entries and tag files.
#include "engine/save/tag_codec.h"

#include <limits>

#include "engine/save/tag_store.h"

namespace tw::tag_codec {

bool IsBareFileName(std::string_view name) {
  // The explicit length 2 keeps the NUL in the search set; built from the bare literal, the view
  // would end before it and names with an embedded NUL would pass.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<Address> SplitIdentifier(std::string_view identifier) {
  // The first marker splits, so "a?tag=b?tag=c" gives file "a" and tag "b?tag=c". Both halves are
  // views into `identifier` and are valid only while its characters live.
  const std::size_t marker = identifier.find(TagMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  Address address{identifier.substr(0, marker), identifier.substr(marker + TagMarker.size())};
  if (!IsBareFileName(address.file) || address.tag.empty()) return std::nullopt;
  return address;
}

json EncodeScalar(std::int32_t value) { return value; }
json EncodeScalar(bool value) { return value; }
json EncodeScalar(std::string_view value) { return std::string(value); }
json EncodeScalar(const DateTime& value) {
  return json{{"time", FormatDateTime(value)}, {"kind", std::string(DateTimeKindName(value.Kind()))}};
}

bool DecodeScalar(const json& j, std::int32_t& out) {
  constexpr auto Min = std::numeric_limits<std::int32_t>::min();
  constexpr auto Max = std::numeric_limits<std::int32_t>::max();
  // This test must come first: is_number_integer() is also true for unsigned numbers, and reading
  // 18446744073709551615 as int64 would turn it into -1, which passes the range check.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Max)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  // Only negative numbers of a parsed file get here. Floating-point values match neither branch,
  // so 1.0 is refused rather than rounded.
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < Min || v > Max) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  return false;
}

bool DecodeScalar(const json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool DecodeScalar(const json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

bool DecodeScalar(const json& j, DateTime& out) {
  if (!j.is_object()) return false;
  const auto time = j.find("time");
  const auto kind = j.find("kind");
  // The string checks protect the get_ref calls below, which throw on a value of another type.
  if (time == j.end() || kind == j.end() || !time->is_string() || !kind->is_string()) return false;
  const std::optional<DateTimeKind> k = ParseDateTimeKind(kind->get_ref<const std::string&>());
  if (!k) return false;
  const std::optional<DateTime> t = ParseDateTime(time->get_ref<const std::string&>(), *k);
  if (!t) return false;
  out = *t;
  return true;
}

json MakeEntry(std::string_view type, json value) {
  return json{{"type", std::string(type)}, {"value", std::move(value)}};
}

json MakeContainerEntry(std::string_view type, std::string_view of, json value) {
  return json{{"type", std::string(type)}, {"of", std::string(of)}, {"value", std::move(value)}};
}

bool HasString(const json& entry, const char* key, std::string_view expected) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == expected;
}

const json* EntryValue(const json& entry, std::string_view type) {
  if (!entry.is_object() || !HasString(entry, "type", type)) return nullptr;
  const auto value = entry.find("value");
  // The pointer refers into `entry`, so it lasts no longer than that object and its "value"
  // member.
  return value == entry.end() ? nullptr : &*value;
}

// Whether no array or object in the JSON text nests deeper than `limit`. A linear scan before
// parsing, because copying and writing a parsed document recurse once per level.
bool NestingWithin(std::string_view text, int limit) {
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
      // With a limit of 2, {"a":[1]} passes and {"a":[[1]]} fails at the second '['.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      // Stray closers can take the depth below zero; the text still passes here, but the parser
      // rejects it at that closer.
      --depth;
    }
  }
  return true;
}

std::optional<json> ParseTagFile(std::string_view bytes) {
  if (!NestingWithin(bytes, TagStore::MaxNestingDepth)) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which the next test turns into an
  // empty result.
  json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object() || !HasString(doc, "format", FormatName)) {
    return std::nullopt;
  }
  const auto tags = doc.find("tags");
  if (tags == doc.end() || !tags->is_object()) return std::nullopt;
  return std::move(*tags);
}

std::string SerializeTagFile(const json& tags) {
  const json doc{{"format", std::string(FormatName)}, {"formatVersion", FormatVersion}, {"tags", tags}};
  // The `replace` handler matters: the default one throws on a string that is not valid UTF-8.
  return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

std::string EntryText(const json& entry) {
  // Printed on its own, then moved two levels in: a printed string never holds a raw line break.
  const std::string alone = entry.dump(1, '\t', false, json::error_handler_t::replace);
  std::string text;
  text.reserve(alone.size() + alone.size() / 8);
  for (const char c : alone) {
    text += c;
    // Entries sit inside the root object and "tags", hence two tabs: a line with one tab here has
    // three in the file. The first line gets none because it follows its key.
    if (c == '\n') text += "\t\t";
  }
  return text;
}

}  // namespace tw::tag_codec
