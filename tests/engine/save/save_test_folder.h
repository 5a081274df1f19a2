// A fresh temporary folder per test, removed with everything in it afterwards.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tw::testing {

// Gives a test a directory of its own under the system temp path and deletes the whole tree when
// the object goes out of scope. Copying is disabled because two owners would each remove the same
// path. ReadBytes and WriteBytes move whole files in binary mode, so a test can plant exact
// content and compare what comes back byte for byte.
class SaveTestFolder {
 public:
  SaveTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-save-XXXXXX").string();
    // mkdtemp overwrites the trailing X characters in place, so it needs the string's own writable
    // buffer. The length stays the same, which keeps the string valid.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~SaveTestFolder() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the test program.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  SaveTestFolder(const SaveTestFolder&) = delete;
  SaveTestFolder& operator=(const SaveTestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  /// Names of the files in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tw::testing
