// File layout: "TWPX", the painter's version (u32), the key (u64), width and height (i32), then the
// RGBA rows, all in this machine's byte order (the folder is this machine's own).
#include "engine/render/sprite_cache.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/render/image.h"

namespace tw {

namespace {

struct Header {
  char magic[4] = {'T', 'W', 'P', 'X'};
  uint32_t version = SpriteCache::PainterVersion;
  uint64_t key = 0;
  int32_t width = 0, height = 0;
};

std::string& FolderSetting() {
  static std::string folder;
  return folder;
}

bool ReadHeader(std::FILE* f, uint64_t key, int width, int height) {
  Header want;
  want.key = key;
  want.width = width;
  want.height = height;
  Header got;
  return std::fread(&got, sizeof got, 1, f) == 1 && std::memcmp(&got, &want, sizeof got) == 0;
}

}  // namespace

void SpriteCache::SetFolder(std::string folder) { FolderSetting() = std::move(folder); }
const std::string& SpriteCache::Folder() { return FolderSetting(); }

std::string SpriteCache::UserFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    return std::string(xdg) + "/tidewell";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::string(home) + "/.cache/tidewell";
  return {};
}

uint64_t SpriteCache::Key(std::string_view recipeText) {
  uint64_t h = 1469598103934665603ull ^ PainterVersion;
  for (unsigned char c : recipeText) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string SpriteCache::FileOf(std::string_view name, float scale, float window) {
  const std::string& folder = Folder();
  if (folder.empty() || name.empty()) return {};
  std::string file = folder + "/sprites/";
  // Sprite names may hold folders; the cache keeps one flat folder.
  for (char c : name) file += c == '/' ? '~' : c;
  // Each window size keeps its own pictures, so that going back to one finds them again; a picture
  // painted larger than its window's scale also tells a later start to paint it so at once.
  const auto thousandths = [](float f) { return std::to_string(static_cast<int>(std::lround(f * 1000))); };
  if (window < 1 || scale < 1) {
    file += "@" + thousandths(std::min(window, scale));
    if (scale > window) file += "~" + thousandths(scale);
  }
  return file + ".px";
}

bool SpriteCache::Read(const std::string& file, uint64_t key, int width, int height, Image& out) {
  if (file.empty() || width <= 0 || height <= 0) return false;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  bool ok = ReadHeader(f, key, width, height);
  if (ok) {
    Image picture(width, height);
    ok = std::fread(picture.Data(), 1, picture.SizeBytes(), f) == picture.SizeBytes() && std::fgetc(f) == EOF;
    if (ok) out = std::move(picture);
  }
  std::fclose(f);
  return ok;
}

bool SpriteCache::Holds(const std::string& file, uint64_t key, int width, int height) {
  if (file.empty() || width <= 0 || height <= 0) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size != sizeof(Header) + static_cast<uint64_t>(width) * height * 4) return false;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  const bool ok = ReadHeader(f, key, width, height);
  std::fclose(f);
  return ok;
}

bool SpriteCache::Write(const std::string& file, uint64_t key, const Image& picture) {
  if (file.empty() || picture.Empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // Painters on several threads (and several running games) may write the same file at once.
  static std::atomic<unsigned> serial{0};
  const std::string temp = file + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  Header h;
  h.key = key;
  h.width = picture.Width();
  h.height = picture.Height();
  bool ok = std::fwrite(&h, sizeof h, 1, f) == 1 &&
            std::fwrite(picture.Data(), 1, picture.SizeBytes(), f) == picture.SizeBytes();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace tw
