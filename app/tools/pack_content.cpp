// Build-time packer of the content folder the install ships: every .json file without its spacing
// and comments (the game reads the same values; the files are a third of the size), every other
// file as it is. A file that does not parse, or would not read back to the same value, fails.
// Usage: tidewell_pack_content CONTENT_DIR OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return static_cast<bool>(in);
}

bool WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

// Comments are allowed, as the game's reader allows them.
nlohmann::json Parse(const std::string& text) { return nlohmann::json::parse(text, nullptr, true, true); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tidewell_pack_content CONTENT_DIR OUT_DIR\n");
    return 2;
  }
  const fs::path from = argv[1], to = argv[2];
  std::error_code ec;
  if (!fs::is_directory(from, ec)) {
    std::fprintf(stderr, "tidewell_pack_content: no folder %s\n", argv[1]);
    return 1;
  }
  fs::remove_all(to, ec);
  int files = 0;
  for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const fs::path target = to / it->path().lexically_relative(from);
    fs::create_directories(target.parent_path(), ec);
    if (ec) break;
    if (it->path().extension() != ".json") {
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
      if (ec) break;
      continue;
    }
    std::string text;
    if (!ReadText(it->path(), text)) {
      std::fprintf(stderr, "tidewell_pack_content: cannot read %s\n", it->path().c_str());
      return 1;
    }
    try {
      const nlohmann::json value = Parse(text);
      const std::string packed = value.dump();
      if (Parse(packed) != value) {
        std::fprintf(stderr, "tidewell_pack_content: %s does not read back the same\n", it->path().c_str());
        return 1;
      }
      if (!WriteText(target, packed)) {
        std::fprintf(stderr, "tidewell_pack_content: cannot write %s\n", target.c_str());
        return 1;
      }
    } catch (const nlohmann::json::exception& e) {
      std::fprintf(stderr, "tidewell_pack_content: %s: %s\n", it->path().c_str(), e.what());
      return 1;
    }
    ++files;
  }
  if (ec) {
    std::fprintf(stderr, "tidewell_pack_content: %s\n", ec.message().c_str());
    return 1;
  }
  std::printf("packed %d content files into %s\n", files, argv[2]);
  return 0;
}
