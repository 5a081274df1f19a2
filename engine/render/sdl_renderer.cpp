// SDL2 renderer backend: textures, targets, clip rectangles, geometry batches, read-back.
#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <cmath>

#include <algorithm>
#include <vector>

#include "engine/render/mask_clip.h"

namespace tw {

namespace {

// Draws batches of triangles through an SDL_Renderer into the window, a larger off-screen picture
// or a created target, and reads the result back. SetRenderTarget chooses among the three: target_
// records a created one, and an empty target_ means the screen, which is ssTarget_ while
// supersampling. DrawTriangles copies its corners into scratch_, has large triangles cut into
// splitIndices_ for the software driver, then submits the batch. Present scales ssTarget_ down
// into viewport_ when there is one. Changing the viewport or the factor discards that picture, so
// the frame must be drawn again.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_BlendMode ToSdl(BlendMode b) {
  return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

class SdlRendererImpl final : public SdlRenderer {
 public:
  // Takes ownership of `r`, which the destructor frees. Until SetViewport is called the picture
  // fills the whole drawable area. The driver name is read once here to decide whether
  // DrawTriangles cuts triangles.
  SdlRendererImpl(SDL_Renderer* r) : renderer_(r) {
    SDL_GetRendererOutputSize(renderer_, &drawableW_, &drawableH_);
    viewport_ = {0, 0, drawableW_, drawableH_};
    software_ = DriverName() == "software";
  }
  // Textures go before the renderer, because SDL_DestroyRenderer frees the textures that remain
  // and would leave these pointers dangling.
  ~SdlRendererImpl() override {
    if (ssTarget_) SDL_DestroyTexture(ssTarget_);
    if (downTarget_) SDL_DestroyTexture(downTarget_);
    for (SDL_Texture* t : textures_)
      if (t) SDL_DestroyTexture(t);
    for (const Target& t : targets_)
      if (t.texture) SDL_DestroyTexture(t.texture);
    SDL_DestroyRenderer(renderer_);
  }

  // The drawable size is refreshed only here and in the constructor, so a resized window needs
  // this call before DrawableWidth and DrawableHeight are right. The supersampled picture depends
  // on the viewport's size, so it is dropped and, if the screen is current, made anew through
  // SetRenderTarget.
  void SetViewport(ClipRect v) override {
    SDL_GetRendererOutputSize(renderer_, &drawableW_, &drawableH_);
    viewport_ = v;
    ResetSupersampleTargets();
    if (!target_) SetRenderTarget({});
  }
  // Factors are clamped, so 0 gives 1 and 10 gives 4. While a created target is bound, the larger
  // picture is not made until SetRenderTarget next goes back to the screen.
  void SetSupersample(int factor) override {
    ss_ = std::clamp(factor, 1, 4);
    ResetSupersampleTargets();
    if (!target_) SetRenderTarget({});
  }
  int DrawableWidth() const override { return drawableW_; }
  int DrawableHeight() const override { return drawableH_; }
  std::string DriverName() const override {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
  }
  bool Vsync() const override {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  SDL_Renderer* Handle() const override { return renderer_; }

  int OutputWidth() const override { return viewport_.w * ss_; }
  int OutputHeight() const override { return viewport_.h * ss_; }

  TextureId CreateTexture(const Image& image, TextureFilter filter) override {
    if (image.Empty()) return {};
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.Width(), image.Height());
    if (!t) return {};
    SDL_UpdateTexture(t, nullptr, image.Data(), image.Width() * 4);
    SDL_SetTextureScaleMode(t, filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return Keep(t);
  }
  // A slot for `t`: the first free one, else a new one.
  TextureId Keep(SDL_Texture* t) {
    // Ids are slot numbers plus one, which keeps 0 free for "no texture". A destroyed texture's
    // slot is used again: once id 2 is destroyed a later texture may get id 2, so callers must
    // drop the ids they destroy.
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
  TextureId CreateBlankTexture(int width, int height, TextureFilter filter) override {
    if (width < 1 || height < 1) return {};
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return {};
    // A new texture's pixels are undefined: cleared a band of rows at a time.
    constexpr int Band = 32;
    // One band of zeros serves the whole texture: a height of 70 is cleared in bands of 32, 32 and
    // 6 rows, without a buffer of the full size.
    const std::vector<uint8_t> zeros(
        static_cast<size_t>(width) * 4 * static_cast<size_t>(std::min(Band, height)), 0);
    for (int y = 0; y < height; y += Band) {
      SDL_Rect r{0, y, width, std::min(Band, height - y)};
      SDL_UpdateTexture(t, &r, zeros.data(), width * 4);
    }
    SDL_SetTextureScaleMode(t, filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return Keep(t);
  }
  bool UpdateTextureRegion(TextureId id, int x, int y, int w, int h, const uint8_t* rgba) override {
    SDL_Texture* t = Find(id);
    int tw = 0, th = 0;
    if (!t || !rgba || w < 1 || h < 1 || x < 0 || y < 0 ||
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0 || x + w > tw || y + h > th)
      return false;
    SDL_Rect r{x, y, w, h};
    return SDL_UpdateTexture(t, &r, rgba, w * 4) == 0;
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
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return {};
    // Unlike textures, targets always get a new slot, so a destroyed target's id is never given
    // out again.
    targets_.push_back({t, width, height});
    return {static_cast<uint32_t>(targets_.size())};
  }
  void DestroyRenderTarget(RenderTargetId id) override {
    if (id.id < 1 || id.id > targets_.size() || !targets_[id.id - 1].texture) return;
    // The target is left before it is freed; otherwise target_ would name an emptied slot and
    // TargetWidth would report 0.
    if (target_ == id) SetRenderTarget({});
    SDL_DestroyTexture(targets_[id.id - 1].texture);
    targets_[id.id - 1] = {};
  }
  // An unknown or destroyed id selects the screen. Created targets and the supersampled picture
  // are drawn over their whole area, while drawing straight to the window is confined to
  // viewport_. The clip rectangle is removed on every path, so callers set theirs after this.
  void SetRenderTarget(RenderTargetId id) override {
    if (id.id >= 1 && id.id <= targets_.size() && targets_[id.id - 1].texture) {
      SDL_SetRenderTarget(renderer_, targets_[id.id - 1].texture);
      SDL_RenderSetViewport(renderer_, nullptr);
      target_ = id;
    } else {
      target_ = {};
      if (SDL_Texture* big = SupersampleTarget()) {
        SDL_SetRenderTarget(renderer_, big);
        SDL_RenderSetViewport(renderer_, nullptr);
      } else {
        SDL_SetRenderTarget(renderer_, nullptr);
        ApplyViewport();
      }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  int TargetWidth() const override { return target_ ? targets_[target_.id - 1].w : OutputWidth(); }
  int TargetHeight() const override { return target_ ? targets_[target_.id - 1].h : OutputHeight(); }

  void BeginFrame(Color clear) override {
    int begun = stats_.framesBegun + 1;
    stats_ = {};
    stats_.framesBegun = begun;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!target_ && !ssTarget_) {
      // The whole window first (the bars), then the game's picture.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
      // The fill is confined to the viewport and counts from its corner, hence 0, 0, whereas
      // SDL_RenderClear above ignores the viewport and reaches the bars.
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
  void DrawTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                     const int* indices, int indexCount) override {
    indexCount -= indexCount % 3;
    if (vertexCount <= 0 || indexCount <= 0) return;
    // Resizing also discards the corners that splitting appended in the previous call.
    scratch_.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
      const Vertex& v = vertices[i];
      scratch_[static_cast<size_t>(i)] = {{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
    }
    if (software_) SplitLargeTriangles(indices, indexCount, vertexCount);
    SDL_Texture* t = Find(texture);
    // SDL_RenderGeometry blends by the texture's own mode when there is a texture, and by the
    // renderer's draw mode otherwise.
    if (t) {
      SDL_SetTextureBlendMode(t, ToSdl(blend));
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    // The pieces also use corners appended to scratch_, so the index list and both counts change
    // together. scratch_.data() is taken only afterwards, as appending may have moved the storage.
    if (software_ && !splitIndices_.empty()) {
      indices = splitIndices_.data();
      indexCount = static_cast<int>(splitIndices_.size());
      vertexCount = static_cast<int>(scratch_.size());
    }
    if (SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indices, indexCount) != 0) return;
    ++stats_.drawCalls;
    // Under the software driver this counts the pieces after cutting, not the triangles passed in.
    stats_.triangles += indexCount / 3;
    if (t) ++stats_.texturedCalls;
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    // SDL reports an empty rectangle when no clip is set.
    if (clip.w > 0 && clip.h > 0) ++stats_.clippedCalls;
  }
  bool ReadPixels(Image& out) override {
    // A 400 x 300 viewport at factor 2 is drawn at 800 x 600 but read back as 400 x 300.
    if (!target_ && ssTarget_) return ReadSupersampled(out);
    int w = TargetWidth(), h = TargetHeight();
    if (w <= 0 || h <= 0) return false;
    out.Reset(w, h);
    // SDL takes the rectangle in the output's pixels and cuts it to the viewport: the screen's
    // picture starts where the viewport does (beside any bars).
    SDL_Rect all{target_ ? 0 : viewport_.x, target_ ? 0 : viewport_.y, w, h};
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, out.Data(), w * 4) != 0) return false;
    return true;
  }
  void Present() override {
    if (!ssTarget_) {
      SDL_RenderPresent(renderer_);
      return;
    }
    // Filter the large picture down into the window, then carry on drawing into it.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderCopy(renderer_, ssTarget_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    if (!target_) SetRenderTarget({});
  }
  const RenderStats& Stats() const override { return stats_; }

 private:
  struct Target {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  SDL_Texture* Find(TextureId id) const {
    return id.id >= 1 && id.id <= textures_.size() ? textures_[id.id - 1] : nullptr;
  }
  // SDL's software rasteriser loses triangles that reach far outside the target or span many
  // hundreds of pixels (its fixed-point edge sums overflow). For it, triangles are cut to the
  // target first and then into pieces of at most MaxSide pixels, with interpolated corners.
  void SplitLargeTriangles(const int* indices, int indexCount, int vertexCount) {
    splitIndices_.clear();
    const float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    auto inside = [&](int i) {
      const SDL_FPoint& p = scratch_[static_cast<size_t>(i)].position;
      // One pixel of slack keeps triangles that end at the border out of the clipper: at a width
      // of 800, x = 801 passes and x = 802 does not.
      return p.x >= -1 && p.y >= -1 && p.x <= w + 1 && p.y <= h + 1;
    };
    bool any = false;
    for (int i = 0; i < indexCount && !any; i += 3) {
      int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      any = !inside(a) || !inside(b) || !inside(c) || Extent(a, b, c) > MaxSide;
    }
    if (!any) return;
    for (int i = 0; i < indexCount; i += 3) {
      int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
      if (inside(a) && inside(b) && inside(c)) {
        Split(a, b, c, 0);
        continue;
      }
      ClipPolygon poly, tmp;
      poly.count = 3;
      for (int k = 0; k < 3; ++k) poly.v[k] = ToClip(scratch_[static_cast<size_t>(indices[i + k])]);
      // Each pair of points gives a line along one border. They run around the target in one
      // direction (left, top, right, bottom), so the target lies on the same side of all four.
      const Vec2 edges[4][2] = {{{0, 1}, {0, 0}}, {{0, 0}, {1, 0}}, {{w, 0}, {w, 1}}, {{1, h}, {0, h}}};
      bool kept = true;
      for (const auto& e : edges) {
        if (!ClipHalfPlane(poly, e[0], e[1], tmp)) {
          kept = false;
          break;
        }
        poly = tmp;
      }
      if (!kept) continue;
      int first = static_cast<int>(scratch_.size());
      for (int k = 0; k < poly.count; ++k) scratch_.push_back(FromClip(poly.v[k]));
      // Cutting a triangle by four lines leaves a convex polygon of at most 7 corners, so a fan
      // from its first corner covers it: 5 corners give 3 triangles.
      for (int k = 1; k + 1 < poly.count; ++k) Split(first, first + k, first + k + 1, 0);
    }
  }
  static ClipVertex ToClip(const SDL_Vertex& v) {
    return {{v.position.x, v.position.y},
            {v.tex_coord.x, v.tex_coord.y},
            {v.color.r / 255.0f, v.color.g / 255.0f, v.color.b / 255.0f, v.color.a / 255.0f}};
  }
  static SDL_Vertex FromClip(const ClipVertex& v) {
    return {{v.p.x, v.p.y}, {ToByte(v.c.r), ToByte(v.c.g), ToByte(v.c.b), ToByte(v.c.a)}, {v.uv.x, v.uv.y}};
  }
  float Extent(int a, int b, int c) const {
    const SDL_Vertex &p = scratch_[static_cast<size_t>(a)], &q = scratch_[static_cast<size_t>(b)],
                     &r = scratch_[static_cast<size_t>(c)];
    float w = std::max({p.position.x, q.position.x, r.position.x}) -
              std::min({p.position.x, q.position.x, r.position.x});
    float h = std::max({p.position.y, q.position.y, r.position.y}) -
              std::min({p.position.y, q.position.y, r.position.y});
    return std::max(w, h);
  }
  // Appends the midpoint and returns its index. Corners are passed by index because appending may
  // move scratch_ and invalidate references into it. Colour halves round up: 0 and 255 give 128.
  int Mid(int a, int b) {
    SDL_Vertex p = scratch_[static_cast<size_t>(a)], q = scratch_[static_cast<size_t>(b)];
    auto mix = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    scratch_.push_back({{(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f},
                        {mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b),
                         mix(p.color.a, q.color.a)},
                        {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f}});
    return static_cast<int>(scratch_.size()) - 1;
  }
  // Each level halves the extent, so a triangle 1000 pixels wide is down to 250 after two levels
  // and becomes 16 pieces. The depth limit ends the recursion at 4096 pieces, enough for extents
  // up to 256 * 64 = 16384 pixels.
  void Split(int a, int b, int c, int depth) {
    if (depth >= 6 || Extent(a, b, c) <= MaxSide) {
      splitIndices_.insert(splitIndices_.end(), {a, b, c});
      return;
    }
    int ab = Mid(a, b), bc = Mid(b, c), ca = Mid(c, a);
    Split(a, ab, ca, depth + 1);
    Split(ab, b, bc, depth + 1);
    Split(ca, bc, c, depth + 1);
    Split(ab, bc, ca, depth + 1);
  }
  static constexpr float MaxSide = 256;

  SDL_Texture* SupersampleTarget() {
    if (ss_ <= 1 || viewport_.w <= 0 || viewport_.h <= 0) return nullptr;
    if (!ssTarget_) {
      ssTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                    viewport_.w * ss_, viewport_.h * ss_);
      if (ssTarget_) {
        SDL_SetTextureScaleMode(ssTarget_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(ssTarget_, SDL_BLENDMODE_NONE);
      }
    }
    return ssTarget_;
  }
  void ResetSupersampleTargets() {
    if (ssTarget_) SDL_DestroyTexture(ssTarget_);
    if (downTarget_) SDL_DestroyTexture(downTarget_);
    ssTarget_ = downTarget_ = nullptr;
  }
  // Scales ssTarget_ into downTarget_, a viewport-sized texture kept for later reads, and copies
  // that out. The screen must be current, as ReadPixels checks, because this ends by binding the
  // screen again; a clip rectangle set before is lost.
  bool ReadSupersampled(Image& out) {
    int w = viewport_.w, h = viewport_.h;
    if (!downTarget_)
      downTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!downTarget_) return false;
    SDL_SetRenderTarget(renderer_, downTarget_);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, ssTarget_, nullptr, nullptr);
    out.Reset(w, h);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.Data(), w * 4) == 0;
    SetRenderTarget({});
    return ok;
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
  std::vector<int> splitIndices_;
  bool software_ = false;
  int ss_ = 1;
  SDL_Texture* ssTarget_ = nullptr;
  SDL_Texture* downTarget_ = nullptr;
};

}  // namespace

// Tries an accelerated driver, then whatever SDL offers with the same flags, then the software
// driver without vsync, so a caller that depends on vsync should ask Vsync() afterwards. Target
// support is requested each time because created targets and supersampling draw into textures.
// `error` receives the message left by the last attempt.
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
