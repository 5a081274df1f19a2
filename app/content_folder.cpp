// Finding the content folder: an explicit folder, the installed one, or the source tree's.
#include "app/content_folder.h"

#include <filesystem>
#include <system_error>

#ifndef TIDEWELL_CONTENT_DIR
// Decides which folder the content is read from. A requested folder is accepted or refused on its
// own, with no fallback; otherwise the candidates are tried in order and the first with a settings
// file wins. Folders that fail are gathered on the way, so the final error can name them all.
#define TIDEWELL_CONTENT_DIR "content"
#endif

namespace tidewell::app {

namespace fs = std::filesystem;

namespace {
bool HoldsContent(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "settings.json", ec);
}
}  // namespace

std::string_view BuiltInContentFolder() { return TIDEWELL_CONTENT_DIR; }

std::optional<std::string> FindContentFolder(std::string_view requested, std::string_view executableFolder,
                                             std::string_view builtIn, std::string& error) {
  std::error_code ec;
  if (!requested.empty()) {
    fs::path folder(requested);
    // Only the folder's existence is tested here, not its contents. With an error_code, a path
    // that cannot be read counts as missing instead of throwing.
    if (!fs::is_directory(folder, ec)) {
      error = "--content-dir " + std::string(requested) + ": no such folder";
      return std::nullopt;
    }
    return folder.string();
  }
  std::string looked;
  auto consider = [&](const fs::path& folder) {
    if (HoldsContent(folder)) return true;
    looked += (looked.empty() ? "" : ", ") + folder.string();
    return false;
  };
  // With an empty folder the candidates would become relative paths and depend on the working
  // directory.
  if (!executableFolder.empty()) {
    fs::path exe(executableFolder);
    for (const fs::path& candidate : {exe / ".." / "share" / "tidewell" / "content", exe / "content"}) {
      // Tidies the text only, without following links: /opt/bin/../share becomes /opt/share.
      if (consider(candidate)) return candidate.lexically_normal().string();
    }
  }
  if (!builtIn.empty() && consider(fs::path(builtIn))) return std::string(builtIn);
  error = "no content folder found (looked in " + looked + "); name one with --content-dir DIR";
  return std::nullopt;
}

}  // namespace tidewell::app
