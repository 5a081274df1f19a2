// The save store's policy over the codec: the per-file cache, recovery from damaged files and
// backups, commits and deletion.
#include "engine/save/tag_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/save/durable_file.h"
#include "engine/save/tag_codec.h"
#include "engine/save/tag_pending.h"
#include "engine/save/tag_text.h"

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
  struct TextEntry {
    std::string tag;
    std::string text;  // the entry as the file prints it
  };
  struct FileState {
    json tags = json::object();  // what reads look at; parsed again from `committed` when stale
    bool tagsStale = false;
    std::vector<TextEntry> entries;  // every tag of the file as text, in byte order of the names
    std::string committed;           // the bytes last read or written, when they are a good file
    bool haveCommitted = false;
    std::string next, onDisk;  // buffers of a commit, kept for the next
    fs::path path;
    DurablePaths write, backup;
    bool unreadableSeen = false;  // a read failed: keep a copy before the file is overwritten
    FileLoadReport report;

    void TakeTags(json parsed) {
      tags = std::move(parsed);
      tagsStale = false;
      entries.clear();
      for (const auto& [tag, entry] : tags.items()) entries.push_back({tag, EntryText(entry)});
    }
  };

  fs::path folder;
  std::map<std::string, FileState, std::less<>> files;
  std::unique_ptr<save_detail::PendingTags> sparePending;

  FileState& Load(std::string_view file);
  void LoadBackup(const fs::path& path, FileState& state, bool restore);
  const json* FindEntry(std::string_view identifier);
  SaveStatus Commit(const save_detail::PendingTags& pending);
  SaveStatus Delete(std::string_view file);
};

TagStore::Impl::FileState& TagStore::Impl::Load(std::string_view file) {
  if (const auto it = files.find(file); it != files.end()) return it->second;

  FileState state;
  state.path = folder / std::string(file);
  state.write = DurablePaths::For(state.path);
  state.backup = DurablePaths::For(WithSuffix(state.path, ".bak"));
  const fs::path& path = state.path;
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
      state.TakeTags(std::move(*tags));
      state.committed = std::move(bytes);
      state.haveCommitted = true;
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
  state.TakeTags(std::move(*tags));
  state.report.loadedBackup = true;
  // Put the backup back under the file's name; if that fails the next commit writes it anyway.
  if (restore) (void)WriteFileAtomically(path, bytes);
}

const json* TagStore::Impl::FindEntry(std::string_view identifier) {
  const std::optional<Address> address = SplitIdentifier(identifier);
  if (!address) return nullptr;
  FileState& state = Load(address->file);
  if (state.tagsStale) {
    // Written since last read: the reads see what the commit wrote.
    std::optional<json> tags = ParseTagFile(state.committed);
    state.tags = tags ? std::move(*tags) : json::object();
    state.tagsStale = false;
  }
  const auto it = state.tags.find(address->tag);
  return it == state.tags.end() ? nullptr : &*it;
}

SaveStatus TagStore::Impl::Commit(const save_detail::PendingTags& pending) {
  FileState& state = Load(pending.file);
  // The file's tags with the written ones in their place, both lists in byte order of the names.
  std::string& text = state.next;
  text.clear();
  tag_text::BeginFile(text);
  bool first = true;
  auto own = state.entries.begin();
  for (auto w = pending.tags.begin();; ++w) {
    while (w != pending.tags.end() && !w->live) ++w;
    const bool written = w != pending.tags.end();
    for (; own != state.entries.end() && (!written || own->tag < w->tag); ++own) {
      tag_text::AppendTag(text, own->tag, own->text, first);
      first = false;
    }
    if (!written) break;
    if (own != state.entries.end() && own->tag == w->tag) ++own;
    tag_text::AppendTag(text, w->tag, w->text, first);
    first = false;
  }
  tag_text::EndFile(text, !first);

  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error && !fs::is_directory(folder)) return SaveStatus{SaveError::CreateFolderFailed, error.value()};
  }

  // Look at what is on disk now rather than trusting the cache: only a file that parses becomes
  // the backup, and one that does not is kept aside before it is replaced. The bytes last read or
  // written need no parsing again.
  const fs::path& path = state.path;
  std::string& current = state.onDisk;
  const ReadFileResult read = ReadWholeFile(path, current, MaxFileBytes);
  const bool currentGood =
      read == ReadFileResult::Ok &&
      ((state.haveCommitted && current == state.committed) || ParseTagFile(current).has_value());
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

  // One pointer captured, so the callback needs no room of its own.
  struct Backup {
    const FileState* state;
    bool currentGood;
  } backup{&state, currentGood};
  const SaveStatus status = WriteFileAtomically(state.write, text, [b = &backup] {
    // A failed backup keeps the older one; the commit itself matters more.
    if (b->currentGood) (void)ReplaceWithSnapshot(b->state->path, b->state->backup, b->state->onDisk);
  });
  if (!status) return status;

  for (const save_detail::PendingTags::Written& w : pending.tags) {
    if (!w.live) continue;
    auto it = std::lower_bound(state.entries.begin(), state.entries.end(), w.tag,
                               [](const TextEntry& e, const std::string& tag) { return e.tag < tag; });
    if (it == state.entries.end() || it->tag != w.tag) it = state.entries.insert(it, TextEntry{w.tag, {}});
    it->text.assign(w.text);
  }
  std::swap(state.committed, state.next);
  state.haveCommitted = true;
  state.tagsStale = true;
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

TagWriter TagStore::OpenWriter(std::string_view file) { return TagWriter(*this, file); }

std::unique_ptr<save_detail::PendingTags> TagStore::TakePending() {
  if (impl_->sparePending) return std::move(impl_->sparePending);
  return std::make_unique<save_detail::PendingTags>();
}

void TagStore::GiveBackPending(std::unique_ptr<save_detail::PendingTags> pending) {
  impl_->sparePending = std::move(pending);
}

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

SaveStatus TagStore::CommitTags(const save_detail::PendingTags& pending) { return impl_->Commit(pending); }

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
