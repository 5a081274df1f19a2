// The save store: typed values, lists and dictionaries under tags, all tags of a file in one file.
//
// A tag is addressed by an identifier "<file>?tag=<tag>" (TagIdentifier builds one); the file is a
// bare name inside the store's folder. Values are 32-bit integers, booleans, strings, DateTimes,
// enumerations, and lists and string-keyed dictionaries of the first four.
//
// File format (JSON, written by this store only):
//   {"format": "tw-tags", "formatVersion": 1, "tags": {
//      "essence":   {"type": "int32", "value": 120},
//      "rated":     {"type": "bool", "value": false},
//      "lastgift":  {"type": "datetime", "value": {"time": "2017-01-01T00:00:00.000000",
//                                                   "kind": "unspecified"}},
//      "login":     {"type": "enum", "value": 2},
//      "heroines":  {"type": "dict", "of": "int32", "value": {"World1_Starter": 9999999}},
//      "names":     {"type": "list", "of": "string", "value": ["a", "b"]}}}
// An enumeration is stored as its integer value; reading one checks the value against the range
// declared in SavedEnumRange<E> (outside it the tag is "not loaded"). Strings that are not valid
// UTF-8 are stored with U+FFFD in place of the bad bytes.
//
// Safety rules:
// - A commit writes "<file>.tmp", flushes and fsyncs it, keeps the previous good file as
//   "<file>.bak", renames the temporary file over "<file>" and fsyncs the folder: after a crash at
//   any moment the file holds either the old or the new tags.
// - A file that cannot be parsed (or nests deeper than MaxNestingDepth, or is a FIFO, socket or
//   device) is never deleted: on first access it is renamed to the first free
//   "<file>.damaged-<n>", and "<file>.bak" is loaded (and restored as "<file>") if it is good;
//   otherwise the file starts empty and every tag is missing. A missing "<file>" with a good
//   backup loads the backup too; the next commit writes its tags back as "<file>".
// - Nothing is opened in a way that can block: a FIFO under a file's name is set aside unread.
// - A tag that cannot be read as the asked type gives "not loaded" (std::nullopt); the other tags
//   still load. Before such a file is next overwritten, a copy is kept as "<file>.damaged-<n>".
// - Commit and DeleteFile report failure as a SaveStatus; nothing here throws.
//
// The store caches what it read: the first access to a file reads it from disk, later reads come
// from memory, and a commit updates the cache. One thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/save/date_time.h"
#include "engine/save/save_status.h"

namespace tw {

/// Declares the valid values of an enumeration kept in a save file. Specialise it beside the enum:
///   template <> struct tw::SavedEnumRange<Mode> { static constexpr Mode first = Mode::A, last = Mode::C; };
template <class E>
struct SavedEnumRange;

/// The element types a list or dictionary can hold, and the plain value types besides enums.
template <class T>
concept SavedScalar = std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, DateTime>;

namespace save_detail {
template <class T>
struct IsSavedContainer : std::false_type {};
template <SavedScalar T>
struct IsSavedContainer<std::vector<T>> : std::true_type {};
template <SavedScalar T>
struct IsSavedContainer<std::map<std::string, T>> : std::true_type {};
}  // namespace save_detail

/// What Read can give besides enums: a scalar, or a list or string-keyed dictionary of scalars.
template <class T>
concept SavedValue = SavedScalar<T> || save_detail::IsSavedContainer<T>::value;

/// An enumeration with a declared SavedEnumRange.
template <class T>
concept SavedEnum = std::is_enum_v<T> && requires {
  SavedEnumRange<T>::first;
  SavedEnumRange<T>::last;
};

/// "<file>?tag=<tag>".
std::string TagIdentifier(std::string_view file, std::string_view tag);

/// What the first access to a file found and did.
struct FileLoadReport {
  bool existed = false;                          ///< "<file>" was there
  bool damaged = false;                          ///< it could not be parsed (or read) and was set aside
  bool loadedBackup = false;                     ///< the tags came from "<file>.bak"
  std::vector<std::filesystem::path> keptAside;  ///< the ".damaged-<n>" files made
};

class TagWriter;
namespace save_detail {
struct PendingTags;
}

/// The tag files in one folder.
class TagStore {
 public:
  /// A file larger than this is treated as damaged without reading it: 16 MiB.
  static constexpr std::size_t MaxFileBytes = std::size_t{16} << 20;
  /// A file nesting arrays or objects deeper than this is treated as damaged. The format itself
  /// nests 5 deep (file, tags, entry, list, date-time).
  static constexpr int MaxNestingDepth = 16;

  /// Files live in `folder`, which is created at the first commit if missing.
  explicit TagStore(std::filesystem::path folder);
  ~TagStore();
  TagStore(const TagStore&) = delete;
  TagStore& operator=(const TagStore&) = delete;

  const std::filesystem::path& Folder() const;

  /// Whether "<file>" exists (after a damaged one was set aside or restored from its backup).
  bool FileExists(std::string_view file);
  /// Whether the tag is present, whatever its stored type.
  bool Exists(std::string_view identifier);

  /// The tag's value, or none when it is missing or cannot be read as T.
  template <class T>
  std::optional<T> Read(std::string_view identifier);

  /// A writer that collects tags of `file` and stores them all in one commit. The store must
  /// outlive the writer. Writing and committing the same tags again allocates nothing: the store
  /// keeps its buffers, and the set of tags of the last writer for the next.
  TagWriter OpenWriter(std::string_view file);

  /// Removes "<file>" and its backup; the ".damaged-<n>" files stay. A missing file is success.
  [[nodiscard]] SaveStatus DeleteFile(std::string_view file);

  /// What the first access to `file` found (loading it now if that has not happened yet).
  FileLoadReport LoadReport(std::string_view file);

  /// Drops the cache: the next access reads the disk again.
  void Forget();

 private:
  friend class TagWriter;
  struct Impl;

  template <class T>
  std::optional<T> ReadValue(std::string_view identifier);
  std::optional<std::int32_t> ReadEnumValue(std::string_view identifier);
  void MarkUnreadable(std::string_view identifier);
  SaveStatus CommitTags(const save_detail::PendingTags& pending);
  std::unique_ptr<save_detail::PendingTags> TakePending();
  void GiveBackPending(std::unique_ptr<save_detail::PendingTags> pending);

  std::unique_ptr<Impl> impl_;
};

/// Collects written tags for one file; Commit stores them, keeping the file's other tags.
class TagWriter {
 public:
  ~TagWriter();
  TagWriter(TagWriter&&) noexcept;
  TagWriter& operator=(TagWriter&&) noexcept;

  void Write(std::string_view identifier, std::int32_t value);
  void Write(std::string_view identifier, bool value);
  void Write(std::string_view identifier, std::string_view value);
  void Write(std::string_view identifier, const char* value) { Write(identifier, std::string_view(value)); }
  void Write(std::string_view identifier, const DateTime& value);
  template <SavedEnum E>
  void Write(std::string_view identifier, E value) {
    WriteEnumValue(identifier, static_cast<std::int32_t>(value));
  }
  template <SavedScalar T>
  void Write(std::string_view identifier, const std::vector<T>& values);
  template <SavedScalar T>
  void Write(std::string_view identifier, const std::map<std::string, T>& values);

  /// Stores every tag written so far in one atomic replacement of the file. On failure the file
  /// on disk is unchanged and the tags stay collected, so Commit may be tried again.
  [[nodiscard]] SaveStatus Commit();

  /// The file this writer stores into.
  const std::string& File() const;

 private:
  friend class TagStore;
  TagWriter(TagStore& store, std::string_view file);
  void WriteEnumValue(std::string_view identifier, std::int32_t value);

  TagStore* store_;
  std::unique_ptr<save_detail::PendingTags> pending_;
};

template <class T>
std::optional<T> TagStore::Read(std::string_view identifier) {
  if constexpr (std::is_enum_v<T>) {
    static_assert(SavedEnum<T>, "declare tw::SavedEnumRange<E> for an enum kept in a save file");
    const std::optional<std::int32_t> raw = ReadEnumValue(identifier);
    using Range = SavedEnumRange<T>;
    if (!raw) return std::nullopt;
    if (*raw < static_cast<std::int32_t>(Range::first) || *raw > static_cast<std::int32_t>(Range::last)) {
      MarkUnreadable(identifier);
      return std::nullopt;
    }
    return static_cast<T>(*raw);
  } else {
    static_assert(SavedValue<T>,
                  "a save file holds int32, bool, string, DateTime, enums, and "
                  "lists or string-keyed maps of the first four");
    return ReadValue<T>(identifier);
  }
}

}  // namespace tw
