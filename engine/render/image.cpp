// Pictures in memory and their PNG form (Debian's libstb holds the encoder's code).
#include "engine/render/image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tw {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Receives encoded data from the PNG writer through its context pointer. It appends, so the output
// stays whole even if it arrives in several pieces.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

Rgba8 Rgba8::FromColor(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Image::Image(int width, int height, Rgba8 fill) { Reset(width, height, fill); }

void Image::Reset(int width, int height, Rgba8 fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // One missing side clears both, so a 0 x 7 request reports 0 x 0.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  // The cast comes first so that the product is computed in size_t and a large picture does not
  // overflow int.
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  Fill(fill);
}

Rgba8 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // In a picture 10 wide, column 3 of row 2 starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void Image::Fill(Rgba8 c) {
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    pixels_[i] = c.r, pixels_[i + 1] = c.g, pixels_[i + 2] = c.b, pixels_[i + 3] = c.a;
  }
}

std::vector<uint8_t> Image::EncodePng(bool dropAlpha) const {
  std::vector<uint8_t> png;
  if (Empty()) return png;
  int ok = 0;
  if (dropAlpha) {
    // The writer expects packed 3-byte pixels here, so the colours are copied without their alpha
    // and the row stride becomes width * 3.
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    for (size_t i = 0, j = 0; i < pixels_.size(); i += 4, j += 3) {
      rgb[j] = pixels_[i], rgb[j + 1] = pixels_[i + 1], rgb[j + 2] = pixels_[i + 2];
    }
    ok = stbi_write_png_to_func(AppendBytes, &png, width_, height_, 3, rgb.data(), width_ * 3);
  } else {
    ok = stbi_write_png_to_func(AppendBytes, &png, width_, height_, 4, pixels_.data(), width_ * 4);
  }
  // Discards partial output, since callers read an empty result as failure.
  if (!ok) png.clear();
  return png;
}

bool Image::WritePng(const std::string& path, bool dropAlpha) const {
  std::vector<uint8_t> png = EncodePng(dropAlpha);
  if (png.empty() || path.empty()) return false;
  // Write beside the target and rename over it, so a failed write leaves no broken file behind.
  std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // Closing flushes buffered bytes and can fail on its own. It stands first in the condition so
  // the file is closed even after a short write.
  written = (std::fclose(f) == 0) && written;
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace tw
