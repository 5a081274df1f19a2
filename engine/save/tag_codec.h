// The JSON codec of tag files, apart from the store's recovery policy: identifiers, typed entries
// ({"type": ..., "value": ...}) and whole files ({"format": "tw-tags", "formatVersion": 1,
// "tags": {...}}). Private to engine/save: only its .cpp files include this (it pulls in
// nlohmann/json.hpp).
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save/date_time.h"

namespace tw::tag_codec {

using json = nlohmann::json;

constexpr std::string_view FormatName = "tw-tags";
constexpr int FormatVersion = 1;
constexpr std::string_view TagMarker = "?tag=";

/// The two halves of "file?tag=name".
struct Address {
  std::string_view file;
  std::string_view tag;
};

/// A file name without folders ("tidewell.sav"); "", "." and ".." are not.
bool IsBareFileName(std::string_view name);
/// The address of an identifier, or none when it is not "<bare file name>?tag=<non-empty tag>".
std::optional<Address> SplitIdentifier(std::string_view identifier);

template <class T>
constexpr std::string_view TypeName() {
  if constexpr (std::is_same_v<T, std::int32_t>) return "int32";
  if constexpr (std::is_same_v<T, bool>) return "bool";
  if constexpr (std::is_same_v<T, std::string>) return "string";
  if constexpr (std::is_same_v<T, DateTime>) return "datetime";
}

json EncodeScalar(std::int32_t value);
json EncodeScalar(bool value);
json EncodeScalar(std::string_view value);
json EncodeScalar(const DateTime& value);
/// False (and `out` unchanged) when the JSON is not a value of that type.
bool DecodeScalar(const json& j, std::int32_t& out);
bool DecodeScalar(const json& j, bool& out);
bool DecodeScalar(const json& j, std::string& out);
bool DecodeScalar(const json& j, DateTime& out);

json MakeEntry(std::string_view type, json value);
json MakeContainerEntry(std::string_view type, std::string_view of, json value);
bool HasString(const json& entry, const char* key, std::string_view expected);
/// The entry's value when it is an object of the given type, else nullptr.
const json* EntryValue(const json& entry, std::string_view type);

/// Decodes an entry of type T (a scalar, a list or a dictionary of scalars); none when the entry
/// holds something else.
template <class T>
struct EntryDecoder {
  static std::optional<T> Decode(const json& entry) {
    const json* value = EntryValue(entry, TypeName<T>());
    // An integer tag written as an enumeration reads as its number.
    if constexpr (std::is_same_v<T, std::int32_t>) {
      if (value == nullptr) value = EntryValue(entry, "enum");
    }
    T out{};
    if (value == nullptr || !DecodeScalar(*value, out)) return std::nullopt;
    return out;
  }
};

template <class T>
struct EntryDecoder<std::vector<T>> {
  static std::optional<std::vector<T>> Decode(const json& entry) {
    const json* value = EntryValue(entry, "list");
    if (value == nullptr || !HasString(entry, "of", TypeName<T>()) || !value->is_array()) {
      return std::nullopt;
    }
    std::vector<T> out;
    out.reserve(value->size());
    for (const json& element : *value) {
      T item{};
      if (!DecodeScalar(element, item)) return std::nullopt;
      out.push_back(std::move(item));
    }
    return out;
  }
};

template <class T>
struct EntryDecoder<std::map<std::string, T>> {
  static std::optional<std::map<std::string, T>> Decode(const json& entry) {
    const json* value = EntryValue(entry, "dict");
    if (value == nullptr || !HasString(entry, "of", TypeName<T>()) || !value->is_object()) {
      return std::nullopt;
    }
    std::map<std::string, T> out;
    for (const auto& [key, element] : value->items()) {
      T item{};
      if (!DecodeScalar(element, item)) return std::nullopt;
      out.emplace(key, std::move(item));
    }
    return out;
  }
};

/// Whether no array or object in the JSON text nests deeper than `limit`.
bool NestingWithin(std::string_view text, int limit);
/// The tags of a file's bytes, or none when the bytes are not a tag file.
std::optional<json> ParseTagFile(std::string_view bytes);
std::string SerializeTagFile(const json& tags);
/// One entry's text as SerializeTagFile prints it inside a file (its lines indented for their place).
std::string EntryText(const json& entry);

}  // namespace tw::tag_codec
