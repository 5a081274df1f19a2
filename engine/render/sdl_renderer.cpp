// SDL2 renderer backend: textures, targets, clip rectangles, geometry batches, read-back.
#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace tw {

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_BlendMode ToSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

class SdlRendererImpl final : public SdlRenderer {
 public:
  SdlRendererImpl(SDL_Renderer* r) : renderer_(r) {
    SDL_GetRendererOutputSize(renderer_, &drawableW_, &drawableH_);
    viewport_ = {0, 0, drawableW_, drawableH_};
  }
  ~SdlRendererImpl() override {
    for (SDL_Texture* t : textures_)
      if (t) SDL_DestroyTexture(t);
    for (const Target& t : targets_)
      if (t.texture) SDL_DestroyTexture(t.texture);
    SDL_DestroyRenderer(renderer_);
  }

  void SetViewport(ClipRect v) override {
    SDL_GetRendererOutputSize(renderer_, &drawableW_, &drawableH_);
    viewport_ = v;
    if (!target_) ApplyViewport();
  }
  int DrawableWidth() const override { return drawableW_; }
  int DrawableHeight() const override { return drawableH_; }
  std::string DriverName() const override {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
  }
  SDL_Renderer* Handle() const override { return renderer_; }

  int OutputWidth() const override { return viewport_.w; }
  int OutputHeight() const override { return viewport_.h; }

  TextureId CreateTexture(const Image& image, TextureFilter filter) override {
    if (image.Empty()) return {};
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.Width(), image.Height());
    if (!t) return {};
    SDL_UpdateTexture(t, nullptr, image.Data(), image.Width() * 4);
    SDL_SetTextureScaleMode(t, filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < textures_.size(); ++i)
      if (!textures_[i]) {
        textures_[i] = t;
        return {static_cast<uint32_t>(i + 1)};
      }
    textures_.push_back(t);
    return {static_cast<uint32_t>(textures_.size())};
  }
  bool UpdateTexture(TextureId id, const Image& image) override {
    SDL_Texture* t = Find(id);
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || w != image.Width() || h != image.Height())
      return false;
    return SDL_UpdateTexture(t, nullptr, image.Data(), image.Width() * 4) == 0;
  }
  void DestroyTexture(TextureId id) override {
    if (SDL_Texture* t = Find(id)) {
      SDL_DestroyTexture(t);
      textures_[id.id - 1] = nullptr;
    }
  }
  Vec2 TextureSize(TextureId id) const override {
    int w = 0, h = 0;
    if (SDL_Texture* t = Find(id)) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }

  RenderTargetId CreateRenderTarget(int width, int height) override {
    if (width <= 0 || height <= 0) return {};
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return {};
    targets_.push_back({t, width, height});
    return {static_cast<uint32_t>(targets_.size())};
  }
  void DestroyRenderTarget(RenderTargetId id) override {
    if (id.id < 1 || id.id > targets_.size() || !targets_[id.id - 1].texture) return;
    if (target_ == id) SetRenderTarget({});
    SDL_DestroyTexture(targets_[id.id - 1].texture);
    targets_[id.id - 1] = {};
  }
  void SetRenderTarget(RenderTargetId id) override {
    if (id.id >= 1 && id.id <= targets_.size() && targets_[id.id - 1].texture) {
      SDL_SetRenderTarget(renderer_, targets_[id.id - 1].texture);
      SDL_RenderSetViewport(renderer_, nullptr);
      target_ = id;
    } else {
      SDL_SetRenderTarget(renderer_, nullptr);
      target_ = {};
      ApplyViewport();
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  int TargetWidth() const override { return target_ ? targets_[target_.id - 1].w : viewport_.w; }
  int TargetHeight() const override { return target_ ? targets_[target_.id - 1].h : viewport_.h; }

  void BeginFrame(Color clear) override {
    int begun = stats_.framesBegun + 1;
    stats_ = {};
    stats_.framesBegun = begun;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!target_) {
      // The whole window first (the bars), then the game's picture.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
      SDL_Rect all{0, 0, viewport_.w, viewport_.h};
      SDL_RenderFillRect(renderer_, &all);
    } else {
      SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
      SDL_RenderClear(renderer_);
    }
  }
  void SetClipRect(const ClipRect* rect) override {
    if (!rect) {
      SDL_RenderSetClipRect(renderer_, nullptr);
      return;
    }
    SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(renderer_, &r);
  }
  void DrawTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override {
    indexCount -= indexCount % 3;
    if (vertexCount <= 0 || indexCount <= 0) return;
    scratch_.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
      const Vertex& v = vertices[i];
      scratch_[static_cast<size_t>(i)] = {{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
    }
    SDL_Texture* t = Find(texture);
    if (t) {
      SDL_SetTextureBlendMode(t, ToSdl(blend));
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    if (SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indices, indexCount) != 0) return;
    ++stats_.drawCalls;
    stats_.triangles += indexCount / 3;
    if (t) ++stats_.texturedCalls;
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (clip.w > 0 && clip.h > 0) ++stats_.clippedCalls;
  }
  bool ReadPixels(Image& out) override {
    int w = TargetWidth(), h = TargetHeight();
    if (w <= 0 || h <= 0) return false;
    out.Reset(w, h);
    SDL_Rect all{0, 0, w, h};
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, out.Data(), w * 4) != 0) return false;
    return true;
  }
  void Present() override { SDL_RenderPresent(renderer_); }
  const RenderStats& Stats() const override { return stats_; }

 private:
  struct Target {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  SDL_Texture* Find(TextureId id) const {
    return id.id >= 1 && id.id <= textures_.size() ? textures_[id.id - 1] : nullptr;
  }
  void ApplyViewport() {
    SDL_Rect r{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderSetViewport(renderer_, &r);
  }

  SDL_Renderer* renderer_;
  int drawableW_ = 0, drawableH_ = 0;
  ClipRect viewport_;
  std::vector<SDL_Texture*> textures_;
  std::vector<Target> targets_;
  RenderTargetId target_{};
  std::vector<SDL_Vertex> scratch_;
  RenderStats stats_;
};

}  // namespace

std::unique_ptr<SdlRenderer> CreateSdlRenderer(SDL_Window* window, bool vsync, std::string* error) {
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
  if (!r) r = SDL_CreateRenderer(window, -1, flags);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlRendererImpl>(r);
}

}  // namespace tw
