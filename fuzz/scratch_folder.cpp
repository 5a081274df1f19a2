// Writing an input out as a file.
#include "fuzz/scratch_folder.h"

#include <fstream>

namespace tidewell::fuzz {

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tidewell::fuzz
