// Whole-file reads and crash-safe writes on a POSIX file system.
//
// A durable write never leaves a half-written file under the target's name: the bytes go to a
// temporary file in the same folder, which is flushed, fsynced and then renamed over the target;
// the folder is fsynced after the rename so the new name survives a power cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/save/save_status.h"

namespace tw {

/// What a whole-file read found.
enum class ReadFileResult : std::uint8_t {
  Ok,
  Missing,     ///< no file of that name (or a name whose folder is not a folder)
  TooLarge,    ///< longer than the allowed size; nothing was read
  Failed,      ///< exists but cannot be read (no permission, an I/O error)
  NotRegular,  ///< a folder, FIFO, socket or device: never read, so never blocked on
};

/// Reads the whole regular file at `path` into `out` when it holds at most `maxBytes` bytes (reusing
/// `out`'s room; after any result but Ok its content means nothing). The name is opened without
/// blocking, so a FIFO put in its place answers NotRegular at once.
ReadFileResult ReadWholeFile(const std::filesystem::path& path, std::string& out, std::size_t maxBytes);

/// The names a durable write of one file uses ("<target>.tmp", the folder), made once so that
/// repeated writes of the file build no names.
struct DurablePaths {
  std::filesystem::path target;
  std::filesystem::path temp;
  std::filesystem::path folder;
  static DurablePaths For(const std::filesystem::path& target);
};

/// Writes `bytes` to a new "<target>.tmp" (whatever had that name is removed first, so a FIFO or a
/// link planted there is never written through), flushes and fsyncs it, calls `beforeReplace` (if any),
/// renames the temporary file over `target` and fsyncs the folder. On failure the temporary file is removed
/// and `target` is untouched.
SaveStatus WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               const std::function<void()>& beforeReplace = {});
/// The same with the names made beforehand; allocates nothing itself.
SaveStatus WriteFileAtomically(const DurablePaths& paths, std::string_view bytes,
                               const std::function<void()>& beforeReplace = {});

/// Makes `copy` hold what `file` holds now, replacing an older `copy` in one step: a hard link
/// when the file system has them, else a durable copy of `bytes` (the content of `file`).
/// Does not fsync the folder. False when neither worked; `copy` is then as it was.
bool ReplaceWithSnapshot(const std::filesystem::path& file, const std::filesystem::path& copy,
                         std::string_view bytes);
/// The same with the copy's names made beforehand.
bool ReplaceWithSnapshot(const std::filesystem::path& file, const DurablePaths& copy, std::string_view bytes);

/// Keeps `file` under the first free name "<file><suffix><n>" (n = 1, 2, ...), never replacing an
/// existing file, and removes the old name when `removeOriginal` is set. Returns the new path, or
/// none when nothing could be kept (the original is then left in place).
std::optional<std::filesystem::path> PreserveUnderNewName(const std::filesystem::path& file,
                                                          std::string_view suffix, bool removeOriginal);

/// fsync of a folder, so that renames and new names in it are durable (in the browser: pushes the
/// data folder to the page's IndexedDB store). False on failure.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace tw
