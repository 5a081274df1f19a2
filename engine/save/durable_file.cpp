// POSIX implementation of the whole-file reads and crash-safe writes.
#include "engine/save/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace tw {
namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

fs::path FolderOf(const fs::path& path) {
  const fs::path parent = path.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

enum class CopyResult { Copied, Exists, Failed };

// Copies `from` to the new file `to` (never replacing one) and fsyncs it.
CopyResult CopyExclusive(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return CopyResult::Failed;
  struct stat info {};
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return CopyResult::Failed;
  }
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    const bool exists = errno == EEXIST;
    ::close(in);
    return exists ? CopyResult::Exists : CopyResult::Failed;
  }
  char buffer[16384];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(n)))) {
      ok = false;
      break;
    }
  }
  ok = ok && ::fsync(out) == 0;
  ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok) {
    ::unlink(to.c_str());
    return CopyResult::Failed;
  }
  return CopyResult::Copied;
}

SaveStatus Failure(SaveError error, int systemError) { return SaveStatus{error, systemError}; }

}  // namespace

ReadFileResult ReadWholeFile(const fs::path& path, std::string& out, std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadFileResult::Missing;
    // A FIFO or socket that refuses even a non-blocking open is still no file of ours.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return ReadFileResult::NotRegular;
    return ReadFileResult::Failed;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return ReadFileResult::Failed;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return ReadFileResult::NotRegular;
  }
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return ReadFileResult::TooLarge;
  }
  // Read up to one byte past the limit: the file may have grown since fstat. Straight into `out`,
  // whose room is kept from one read to the next.
  std::string& data = out;
  data.resize(std::min<std::size_t>(maxBytes + 1, std::max<std::size_t>(data.capacity(), 65536)));
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) {
      if (data.size() > maxBytes) break;
      data.resize(std::min(data.size() * 2, maxBytes + 1));
    }
    const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return ReadFileResult::Failed;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data.resize(used);
  if (used > maxBytes) return ReadFileResult::TooLarge;
  return ReadFileResult::Ok;
}

DurablePaths DurablePaths::For(const fs::path& target) {
  return DurablePaths{target, WithSuffix(target, ".tmp"), FolderOf(target)};
}

SaveStatus WriteFileAtomically(const fs::path& target, std::string_view bytes,
                               const std::function<void()>& beforeReplace) {
  return WriteFileAtomically(DurablePaths::For(target), bytes, beforeReplace);
}

SaveStatus WriteFileAtomically(const DurablePaths& paths, std::string_view bytes,
                               const std::function<void()>& beforeReplace) {
  const char* temp = paths.temp.c_str();
  // A fresh file only: an old temporary, or a FIFO or link planted under its name, is removed
  // first (a folder there stays and fails the create).
  ::unlink(temp);
  const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Failure(SaveError::OpenFailed, errno);

  auto abandon = [&](SaveError error, int systemError) {
    ::close(fd);
    ::unlink(temp);
    return Failure(error, systemError);
  };
  if (!WriteAll(fd, bytes)) return abandon(SaveError::WriteFailed, errno);
  if (::fsync(fd) != 0) return abandon(SaveError::SyncFailed, errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp);
    return Failure(SaveError::WriteFailed, error);
  }
  if (beforeReplace) beforeReplace();
  if (std::rename(temp, paths.target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp);
    return Failure(SaveError::RenameFailed, error);
  }
  // The new content is in place either way; some file systems refuse fsync on folders.
  SyncFolder(paths.folder);
  return {};
}

bool ReplaceWithSnapshot(const fs::path& file, const fs::path& copy, std::string_view bytes) {
  return ReplaceWithSnapshot(file, DurablePaths::For(copy), bytes);
}

bool ReplaceWithSnapshot(const fs::path& file, const DurablePaths& copy, std::string_view bytes) {
  const char* temp = copy.temp.c_str();
  ::unlink(temp);
  if (::link(file.c_str(), temp) == 0) {
    if (std::rename(temp, copy.target.c_str()) == 0) return true;
    ::unlink(temp);
    return false;
  }
  return WriteFileAtomically(copy, bytes).Ok();
}

std::optional<fs::path> PreserveUnderNewName(const fs::path& file, std::string_view suffix,
                                             bool removeOriginal) {
  for (int n = 1; n <= 100000; ++n) {
    const fs::path candidate = WithSuffix(file, std::string(suffix) + std::to_string(n));
    if (::link(file.c_str(), candidate.c_str()) != 0) {
      if (errno == EEXIST) continue;
      // No hard links here: an exclusive create still never replaces an earlier file.
      const CopyResult copied = CopyExclusive(file, candidate);
      if (copied == CopyResult::Exists) continue;
      if (copied == CopyResult::Failed) return std::nullopt;
    }
    if (removeOriginal) ::unlink(file.c_str());
    SyncFolder(FolderOf(file));
    return candidate;
  }
  return std::nullopt;
}

}  // namespace tw
