// The save store: JSON encoding of typed tags, the per-file cache, recovery and commits.
#include "engine/save/tag_store.h"

#include <cerrno>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/save/durable_file.h"

namespace tw {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

constexpr std::string_view FormatName = "tw-tags";
constexpr int FormatVersion = 1;
constexpr std::string_view TagMarker = "?tag=";
constexpr std::string_view DamagedSuffix = ".damaged-";

struct Address {
  std::string_view file;
  std::string_view tag;
};

bool IsBareFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::optional<Address> SplitIdentifier(std::string_view identifier) {
  const std::size_t marker = identifier.find(TagMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  Address address{identifier.substr(0, marker), identifier.substr(marker + TagMarker.size())};
  if (!IsBareFileName(address.file) || address.tag.empty()) return std::nullopt;
  return address;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// ---- scalar codec --------------------------------------------------------------------------

template <class T>
constexpr std::string_view TypeName() {
  if constexpr (std::is_same_v<T, std::int32_t>) return "int32";
  if constexpr (std::is_same_v<T, bool>) return "bool";
  if constexpr (std::is_same_v<T, std::string>) return "string";
  if constexpr (std::is_same_v<T, DateTime>) return "datetime";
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
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(Max)) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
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

// The entry's value when it is an object of the given type, else nullptr.
const json* EntryValue(const json& entry, std::string_view type) {
  if (!entry.is_object() || !HasString(entry, "type", type)) return nullptr;
  const auto value = entry.find("value");
  return value == entry.end() ? nullptr : &*value;
}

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

// ---- file codec ----------------------------------------------------------------------------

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
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// The tags of a file's bytes, or none when the bytes are not a tag file.
std::optional<json> ParseTagFile(std::string_view bytes) {
  if (!NestingWithin(bytes, TagStore::MaxNestingDepth)) return std::nullopt;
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
  return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string TagIdentifier(std::string_view file, std::string_view tag) {
  std::string id;
  id.reserve(file.size() + TagMarker.size() + tag.size());
  id.append(file).append(TagMarker).append(tag);
  return id;
}

// ---- store ---------------------------------------------------------------------------------

struct TagStore::Impl {
  struct FileState {
    json tags = json::object();
    bool unreadableSeen = false;  // a read failed: keep a copy before the file is overwritten
    FileLoadReport report;
  };

  fs::path folder;
  std::map<std::string, FileState, std::less<>> files;

  FileState& Load(std::string_view file);
  void LoadBackup(const fs::path& path, FileState& state, bool restore);
  const json* FindEntry(std::string_view identifier);
  SaveStatus Commit(std::string_view file, const json& written);
  SaveStatus Delete(std::string_view file);
};

TagStore::Impl::FileState& TagStore::Impl::Load(std::string_view file) {
  if (const auto it = files.find(file); it != files.end()) return it->second;

  FileState state;
  const fs::path path = folder / std::string(file);
  std::string bytes;
  const ReadFileResult read = ReadWholeFile(path, bytes, MaxFileBytes);
  if (read == ReadFileResult::Missing) {
    // The file can go missing while its backup stays (lost in a crash of the file system, or never
    // put back on a full disk): the next commit writes the backup's tags under the file's name.
    LoadBackup(path, state, /*restore=*/false);
  } else {
    state.report.existed = true;
    std::optional<json> tags;
    if (read == ReadFileResult::Ok) tags = ParseTagFile(bytes);
    if (tags) {
      state.tags = std::move(*tags);
    } else {
      state.report.damaged = true;
      // A file that cannot be read at all (a folder of that name, an I/O error) is left where it
      // is; one that reads but does not parse is moved aside so the backup can take its place.
      bool movedAside = false;
      if (read != ReadFileResult::Failed) {
        if (auto kept = PreserveUnderNewName(path, DamagedSuffix, /*removeOriginal=*/true)) {
          state.report.keptAside.push_back(std::move(*kept));
          movedAside = true;
        }
      }
      LoadBackup(path, state, movedAside);
    }
  }
  return files.emplace(std::string(file), std::move(state)).first->second;
}

void TagStore::Impl::LoadBackup(const fs::path& path, FileState& state, bool restore) {
  const fs::path backup = WithSuffix(path, ".bak");
  std::string bytes;
  const ReadFileResult read = ReadWholeFile(backup, bytes, MaxFileBytes);
  if (read == ReadFileResult::Missing) return;
  std::optional<json> tags;
  if (read == ReadFileResult::Ok) tags = ParseTagFile(bytes);
  if (!tags) {
    if (read != ReadFileResult::Failed) {
      if (auto kept = PreserveUnderNewName(backup, DamagedSuffix, /*removeOriginal=*/true)) {
        state.report.keptAside.push_back(std::move(*kept));
      }
    }
    return;
  }
  state.tags = std::move(*tags);
  state.report.loadedBackup = true;
  // Put the backup back under the file's name; if that fails the next commit writes it anyway.
  if (restore) (void)WriteFileAtomically(path, bytes);
}

const json* TagStore::Impl::FindEntry(std::string_view identifier) {
  const std::optional<Address> address = SplitIdentifier(identifier);
  if (!address) return nullptr;
  const FileState& state = Load(address->file);
  const auto it = state.tags.find(address->tag);
  return it == state.tags.end() ? nullptr : &*it;
}

SaveStatus TagStore::Impl::Commit(std::string_view file, const json& written) {
  FileState& state = Load(file);
  json merged = state.tags;
  for (const auto& [tag, entry] : written.items()) merged[tag] = entry;
  const std::string text = SerializeTagFile(merged);

  std::error_code error;
  fs::create_directories(folder, error);
  if (error && !fs::is_directory(folder)) {
    return SaveStatus{SaveError::CreateFolderFailed, error.value()};
  }

  // Look at what is on disk now rather than trusting the cache: only a file that parses becomes
  // the backup, and one that does not is kept aside before it is replaced.
  const fs::path path = folder / std::string(file);
  std::string current;
  const ReadFileResult read = ReadWholeFile(path, current, MaxFileBytes);
  const bool currentGood = read == ReadFileResult::Ok && ParseTagFile(current).has_value();
  if (!currentGood && (read == ReadFileResult::Ok || read == ReadFileResult::TooLarge)) {
    auto kept = PreserveUnderNewName(path, DamagedSuffix, /*removeOriginal=*/false);
    if (!kept) return SaveStatus{SaveError::PreserveFailed, errno};
    state.report.keptAside.push_back(std::move(*kept));
  }
  if (currentGood && state.unreadableSeen) {
    if (auto kept = PreserveUnderNewName(path, DamagedSuffix, /*removeOriginal=*/false)) {
      state.report.keptAside.push_back(std::move(*kept));
    }
  }

  const fs::path backup = WithSuffix(path, ".bak");
  const SaveStatus status = WriteFileAtomically(path, text, [&] {
    // A failed backup keeps the older one; the commit itself matters more.
    if (currentGood) (void)ReplaceWithSnapshot(path, backup, current);
  });
  if (!status) return status;
  state.tags = std::move(merged);
  state.unreadableSeen = false;
  return status;
}

SaveStatus TagStore::Impl::Delete(std::string_view file) {
  const fs::path path = folder / std::string(file);
  SaveStatus status;
  for (const fs::path& p :
       {path, WithSuffix(path, ".bak"), WithSuffix(path, ".tmp"), WithSuffix(path, ".bak.tmp")}) {
    std::error_code error;
    fs::remove(p, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory &&
        status.Ok()) {
      status = SaveStatus{SaveError::DeleteFailed, error.value()};
    }
  }
  SyncFolder(folder);
  // Read the disk again next time: after a failure something may be left.
  if (const auto it = files.find(file); it != files.end()) files.erase(it);
  return status;
}

TagStore::TagStore(fs::path folder) : impl_(std::make_unique<Impl>()) { impl_->folder = std::move(folder); }

TagStore::~TagStore() = default;

const fs::path& TagStore::Folder() const { return impl_->folder; }

bool TagStore::FileExists(std::string_view file) {
  if (!IsBareFileName(file)) return false;
  try {
    impl_->Load(file);
    std::error_code error;
    return fs::is_regular_file(impl_->folder / std::string(file), error);
  } catch (...) {
    return false;
  }
}

bool TagStore::Exists(std::string_view identifier) {
  try {
    return impl_->FindEntry(identifier) != nullptr;
  } catch (...) {
    return false;
  }
}

template <class T>
std::optional<T> TagStore::ReadValue(std::string_view identifier) {
  try {
    const json* entry = impl_->FindEntry(identifier);
    if (entry == nullptr) return std::nullopt;
    std::optional<T> value = EntryDecoder<T>::Decode(*entry);
    if (!value) MarkUnreadable(identifier);
    return value;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::int32_t> TagStore::ReadEnumValue(std::string_view identifier) {
  return ReadValue<std::int32_t>(identifier);
}

void TagStore::MarkUnreadable(std::string_view identifier) {
  if (const std::optional<Address> address = SplitIdentifier(identifier)) {
    const auto it = impl_->files.find(address->file);
    if (it != impl_->files.end()) it->second.unreadableSeen = true;
  }
}

TagWriter TagStore::OpenWriter(std::string_view file) { return TagWriter(*this, std::string(file)); }

SaveStatus TagStore::DeleteFile(std::string_view file) {
  if (!IsBareFileName(file)) return SaveStatus{SaveError::InvalidIdentifier, 0};
  try {
    impl_->Load(file);
    return impl_->Delete(file);
  } catch (...) {
    impl_->files.clear();
    return SaveStatus{SaveError::Unexpected, 0};
  }
}

FileLoadReport TagStore::LoadReport(std::string_view file) {
  if (!IsBareFileName(file)) return {};
  try {
    return impl_->Load(file).report;
  } catch (...) {
    return {};
  }
}

void TagStore::Forget() { impl_->files.clear(); }

#define TW_SAVED_TYPE(T)                                                                          \
  template std::optional<T> TagStore::ReadValue<T>(std::string_view);                             \
  template std::optional<std::vector<T>> TagStore::ReadValue<std::vector<T>>(std::string_view);   \
  template std::optional<std::map<std::string, T>> TagStore::ReadValue<std::map<std::string, T>>( \
      std::string_view);                                                                          \
  template void TagWriter::Write<T>(std::string_view, const std::vector<T>&);                     \
  template void TagWriter::Write<T>(std::string_view, const std::map<std::string, T>&);

// ---- writer --------------------------------------------------------------------------------

struct TagWriter::Pending {
  std::string file;
  json tags = json::object();
  SaveError error = SaveError::None;  // a write that could not be taken fails the commit

  void Put(std::string_view identifier, json entry) {
    const std::optional<Address> address = SplitIdentifier(identifier);
    if (!address || address->file != file) {
      error = SaveError::InvalidIdentifier;
      return;
    }
    tags[std::string(address->tag)] = std::move(entry);
  }
};

TagWriter::TagWriter(TagStore& store, std::string file)
    : store_(&store), pending_(std::make_unique<Pending>()) {
  pending_->file = std::move(file);
  if (!IsBareFileName(pending_->file)) pending_->error = SaveError::InvalidIdentifier;
}

TagWriter::~TagWriter() = default;
TagWriter::TagWriter(TagWriter&&) noexcept = default;
TagWriter& TagWriter::operator=(TagWriter&&) noexcept = default;

const std::string& TagWriter::File() const {
  static const std::string None;
  return pending_ ? pending_->file : None;
}

void TagWriter::Write(std::string_view identifier, std::int32_t value) {
  pending_->Put(identifier, MakeEntry("int32", EncodeScalar(value)));
}

void TagWriter::Write(std::string_view identifier, bool value) {
  pending_->Put(identifier, MakeEntry("bool", EncodeScalar(value)));
}

void TagWriter::Write(std::string_view identifier, std::string_view value) {
  pending_->Put(identifier, MakeEntry("string", EncodeScalar(value)));
}

void TagWriter::Write(std::string_view identifier, const DateTime& value) {
  pending_->Put(identifier, MakeEntry("datetime", EncodeScalar(value)));
}

void TagWriter::WriteEnumValue(std::string_view identifier, std::int32_t value) {
  pending_->Put(identifier, MakeEntry("enum", EncodeScalar(value)));
}

template <SavedScalar T>
void TagWriter::Write(std::string_view identifier, const std::vector<T>& values) {
  json list = json::array();
  for (const auto& value : values) list.push_back(EncodeScalar(static_cast<T>(value)));
  pending_->Put(identifier, MakeContainerEntry("list", TypeName<T>(), std::move(list)));
}

template <SavedScalar T>
void TagWriter::Write(std::string_view identifier, const std::map<std::string, T>& values) {
  json dict = json::object();
  for (const auto& [key, value] : values) dict[key] = EncodeScalar(value);
  pending_->Put(identifier, MakeContainerEntry("dict", TypeName<T>(), std::move(dict)));
}

SaveStatus TagWriter::Commit() {
  if (store_ == nullptr || !pending_) return SaveStatus{SaveError::Unexpected, 0};
  if (pending_->error != SaveError::None) return SaveStatus{pending_->error, 0};
  try {
    return store_->impl_->Commit(pending_->file, pending_->tags);
  } catch (...) {
    return SaveStatus{SaveError::Unexpected, 0};
  }
}

TW_SAVED_TYPE(std::int32_t)
TW_SAVED_TYPE(bool)
TW_SAVED_TYPE(std::string)
TW_SAVED_TYPE(DateTime)
#undef TW_SAVED_TYPE

}  // namespace tw
