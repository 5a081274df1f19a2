// A private folder for one fuzz process, emptied between inputs.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace tidewell::fuzz {

// Owns a uniquely named directory under the system's temporary folder: the constructor makes it,
// Empty clears its contents and the destructor removes the whole tree. It cannot be copied, since
// two owners would delete the same folder.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tidewell-fuzz-XXXXXX").string();
    // mkdtemp writes the final name into pattern; on failure path_ stays empty and the destructor
    // removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void Empty() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(entry, ec);
  }

 private:
  std::filesystem::path path_;
};

/// Writes `bytes` to `file`, replacing it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace tidewell::fuzz
