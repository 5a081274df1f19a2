// An off-screen picture a camera can draw into, and read back as an image.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace tw {

/// Made in the current renderer on first use (and again after the renderer changes).
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The target in the current renderer; {0} when it cannot be made.
  RenderTargetId Target();

  /// Remembers the colour the last drawing cleared to (what a renderer without pixels reads back).
  void NoteClear(Color c) { clear_ = c; }
  /// The picture drawn into the target, Width() x Height(). A renderer that keeps no pixels gives a
  /// picture of the right size in the last clear colour. False only when the target cannot be made.
  bool ReadPixels(Image& out);

 private:
  int width_, height_;
  RenderTargetId target_{};
  uint32_t serial_ = 0;
  Color clear_{0, 0, 0, 1};
};

}  // namespace tw
