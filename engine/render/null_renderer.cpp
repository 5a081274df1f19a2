// The renderer without pixels: headless runs and tests count what would be drawn.
#include <algorithm>
#include <vector>

#include "engine/render/renderer.h"

namespace tw {

namespace {

// Stands in for a drawing backend by keeping only sizes and counters. Textures and render targets
// live in two arrays, and an id is the array position plus one, so 0 stays free to mean none.
// Creation appends a slot and destruction zeroes it without removing it, which keeps the other ids
// valid and never hands an old id out again. Draw calls feed the statistics, which start over with
// each BeginFrame.
class NullRenderer final : public Renderer {
 public:
  // Sizes below 1 are raised to 1, so the output never has a zero side.
  NullRenderer(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

  int OutputWidth() const override { return width_; }
  int OutputHeight() const override { return height_; }

  TextureId CreateTexture(const Image& image, TextureFilter) override {
    if (image.Empty()) return {};
    textures_.push_back({static_cast<float>(image.Width()), static_cast<float>(image.Height())});
    return {static_cast<uint32_t>(textures_.size())};
  }
  bool UpdateTexture(TextureId t, const Image& image) override {
    Vec2 size = TextureSize(t);
    // No pixels are stored, so the result only tells whether the picture matches the texture's
    // size. An unknown or destroyed texture measures 0 x 0, which only an empty picture matches,
    // and that is refused.
    return size.x == image.Width() && size.y == image.Height() && !image.Empty();
  }
  TextureId CreateBlankTexture(int width, int height, TextureFilter) override {
    if (width < 1 || height < 1) return {};
    textures_.push_back({static_cast<float>(width), static_cast<float>(height)});
    return {static_cast<uint32_t>(textures_.size())};
  }
  bool UpdateTextureRegion(TextureId t, int x, int y, int w, int h, const uint8_t* rgba) override {
    Vec2 size = TextureSize(t);
    // The region must lie fully inside the texture: x 100 with w 40 reaches 140 and fails on a
    // texture 128 wide.
    return rgba && w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= size.x && y + h <= size.y;
  }
  void DestroyTexture(TextureId t) override {
    if (t.id >= 1 && t.id <= textures_.size()) textures_[t.id - 1] = {};
  }
  Vec2 TextureSize(TextureId t) const override {
    return t.id >= 1 && t.id <= textures_.size() ? textures_[t.id - 1] : Vec2{};
  }

  RenderTargetId CreateRenderTarget(int width, int height) override {
    if (width <= 0 || height <= 0) return {};
    targets_.push_back({width, height});
    return {static_cast<uint32_t>(targets_.size())};
  }
  void DestroyRenderTarget(RenderTargetId t) override {
    if (t.id >= 1 && t.id <= targets_.size()) targets_[t.id - 1] = {};
    // Destroying the current target switches back to the output; otherwise the target size would
    // read as 0 x 0.
    if (target_ == t) target_ = {};
  }
  void SetRenderTarget(RenderTargetId t) override {
    // An unknown id or a destroyed target, whose width is 0, selects the output instead.
    target_ = (t.id >= 1 && t.id <= targets_.size() && targets_[t.id - 1].w > 0) ? t : RenderTargetId{};
  }
  int TargetWidth() const override { return target_ ? targets_[target_.id - 1].w : width_; }
  int TargetHeight() const override { return target_ ? targets_[target_.id - 1].h : height_; }

  void BeginFrame(Color) override {
    // The frame count is carried across the reset, while the other statistics cover a single
    // frame.
    int begun = stats_.framesBegun + 1;
    stats_ = {};
    stats_.framesBegun = begun;
  }
  void SetClipRect(const ClipRect* rect) override { clipped_ = rect != nullptr; }
  void DrawTriangles(TextureId texture, BlendMode, const Vertex*, int vertexCount, const int*,
                     int indexCount) override {
    // Calls without a full triangle are left out of the counts.
    if (vertexCount <= 0 || indexCount < 3) return;
    ++stats_.drawCalls;
    // Leftover indices do not count: 7 indices make 2 triangles.
    stats_.triangles += indexCount / 3;
    if (texture) ++stats_.texturedCalls;
    if (clipped_) ++stats_.clippedCalls;
  }
  // There is no picture to read back, so this reports failure and leaves the image untouched.
  bool ReadPixels(Image&) override { return false; }
  void Present() override {}
  const RenderStats& Stats() const override { return stats_; }

 private:
  struct Size {
    int w = 0, h = 0;
  };
  int width_, height_;
  std::vector<Vec2> textures_;
  std::vector<Size> targets_;
  RenderTargetId target_{};
  bool clipped_ = false;
  RenderStats stats_;
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer(int width, int height) {
  return std::make_unique<NullRenderer>(width, height);
}

}  // namespace tw
