// CPU pictures: 8-bit RGBA pixels that become textures, and what a frame reads back into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace tw {

/// One pixel, straight (not premultiplied) alpha.
struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
  static Rgba8 FromColor(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

/// A width x height picture, rows from the top, 4 bytes a pixel (R, G, B, A), straight alpha.
class Image {
 public:
  Image() = default;
  /// A picture filled with `fill` (transparent black by default). Sizes below 0 count as 0.
  Image(int width, int height, Rgba8 fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  /// width * height * 4 bytes, row after row from the top.
  uint8_t* Data() { return pixels_.data(); }
  const uint8_t* Data() const { return pixels_.data(); }
  size_t SizeBytes() const { return pixels_.size(); }

  /// The pixel at column x, row y (from the top); outside the picture: transparent black.
  Rgba8 At(int x, int y) const;
  /// Ignored outside the picture.
  void Set(int x, int y, Rgba8 p);
  void Fill(Rgba8 p);
  /// Resizes to width x height, every pixel `fill`.
  void Reset(int width, int height, Rgba8 fill = {});

  /// The picture as a PNG file in memory (RGBA, or RGB when `dropAlpha`); empty when it cannot be encoded.
  std::vector<uint8_t> EncodePng(bool dropAlpha = false) const;
  /// Writes a PNG file, replacing any earlier file; false when the picture is empty or the file
  /// cannot be written (nothing is left half-written under `path`).
  bool WritePng(const std::string& path, bool dropAlpha = false) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace tw
