// The save store's policy over the codec: the per-file cache, recovery from damaged files and
// backups, commits and deletion.
#include "engine/save/tag_store.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/save/durable_file.h"
#include "engine/save/tag_codec.h"

namespace tw {
namespace {

using namespace tag_codec;
namespace fs = std::filesystem;

constexpr std::string_view DamagedSuffix = ".damaged-";

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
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

SaveStatus TagStore::CommitTags(std::string_view file, const json& tags) { return impl_->Commit(file, tags); }

// T is a type here, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TW_SAVED_TYPE(T)                                                                          \
  template std::optional<T> TagStore::ReadValue<T>(std::string_view);                             \
  template std::optional<std::vector<T>> TagStore::ReadValue<std::vector<T>>(std::string_view);   \
  template std::optional<std::map<std::string, T>> TagStore::ReadValue<std::map<std::string, T>>( \
      std::string_view);

TW_SAVED_TYPE(std::int32_t)
TW_SAVED_TYPE(bool)
TW_SAVED_TYPE(std::string)
TW_SAVED_TYPE(DateTime)
#undef TW_SAVED_TYPE
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace tw
