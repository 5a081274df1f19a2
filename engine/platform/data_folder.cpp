// Where the per-user files live; created when first asked for.
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tw {
namespace {
// Keeps the folder and the product name in function-local statics, made when first used. An empty
// folder string means that none is chosen yet: Path() then works out the default, creates it and
// keeps it for later calls, and File() goes through Path().
std::string& Current() {
  static std::string folder;
  return folder;
}

std::string& ProductName() {
  static std::string name = "game";
  return name;
}

std::string DefaultFolder() {
  const std::string& name = ProductName();
  // A variable set to an empty string counts as unset; otherwise the folder would become "/game"
  // at the root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/" + name;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/" + name;
  return name + "-data";
}
}  // namespace

const std::string& DataFolder::Path() {
  std::string& f = Current();
  if (f.empty()) {
    f = DefaultFolder();
    // With an error code, a failed creation does not throw; the path is kept and returned all the
    // same.
    std::error_code ec;
    std::filesystem::create_directories(f, ec);
  }
  return f;
}

void DataFolder::SetProductName(std::string name) { ProductName() = std::move(name); }

void DataFolder::Set(std::string folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  Current() = std::move(folder);
}

std::string DataFolder::Problem(const std::string& folder) {
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  if (ec || !std::filesystem::exists(status)) return "it does not exist and cannot be made";
  if (!std::filesystem::is_directory(status)) return "not a folder";
  // Permissions alone do not tell (a read-only mount, an inode-less disk): make a file.
  const std::string probe = folder + "/.probe-" + std::to_string(::getpid());
  // O_EXCL refuses a name that already exists, so the unlink below removes a file made here.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

std::string DataFolder::File(const std::string& name) { return Path() + "/" + name; }

}  // namespace tw
