// Where the per-user files live; created when first asked for.
#include "engine/platform/data_folder.h"

#include <cstdlib>
#include <filesystem>

namespace tw {
namespace {
std::string& Current() {
  static std::string folder;
  return folder;
}

std::string DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tidewell";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tidewell";
  return "tidewell-data";
}
}  // namespace

const std::string& DataFolder::Path() {
  std::string& f = Current();
  if (f.empty()) {
    f = DefaultFolder();
    std::error_code ec;
    std::filesystem::create_directories(f, ec);
  }
  return f;
}

void DataFolder::Set(std::string folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  Current() = std::move(folder);
}

std::string DataFolder::File(const std::string& name) { return Path() + "/" + name; }

}  // namespace tw
