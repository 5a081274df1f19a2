// The outcome of a save-store operation that touches the disk: returned, never thrown.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw {

/// Why a commit or a deletion did not happen. Every failure leaves the previous file as it was.
enum class SaveError : std::uint8_t {
  None = 0,
  InvalidIdentifier,   ///< a file name with a path in it, or a tag of another file than the writer's
  CreateFolderFailed,  ///< the data folder is missing and cannot be made (a file in its path, say)
  OpenFailed,          ///< the temporary file cannot be created (read-only folder, ...)
  WriteFailed,         ///< writing or flushing the temporary file failed (disk full, ...)
  SyncFailed,          ///< the temporary file could not be made durable
  RenameFailed,        ///< the temporary file could not replace the old one
  DeleteFailed,        ///< the file exists and could not be removed
  PreserveFailed,      ///< a damaged file could not be kept under a new name, so it was left alone
  Unexpected,          ///< an internal failure (out of memory, ...); nothing was written
};

/// Success, or the failure and the system's error number (errno) behind it, 0 if none.
struct SaveStatus {
  SaveError error = SaveError::None;
  int systemError = 0;

  bool Ok() const { return error == SaveError::None; }
  explicit operator bool() const { return Ok(); }
};

/// A short fixed name for the error, for tests and diagnostics screens.
constexpr std::string_view SaveErrorName(SaveError error) {
  switch (error) {
    case SaveError::None: return "none";
    case SaveError::InvalidIdentifier: return "invalid identifier";
    case SaveError::CreateFolderFailed: return "cannot create the data folder";
    case SaveError::OpenFailed: return "cannot create the temporary file";
    case SaveError::WriteFailed: return "cannot write the temporary file";
    case SaveError::SyncFailed: return "cannot flush the temporary file to disk";
    case SaveError::RenameFailed: return "cannot replace the old file";
    case SaveError::DeleteFailed: return "cannot delete the file";
    case SaveError::PreserveFailed: return "cannot keep the damaged file aside";
    case SaveError::Unexpected: return "unexpected failure";
  }
  return "unknown";
}

}  // namespace tw
