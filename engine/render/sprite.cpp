// Sprites and their textures; content sprites are painted from their recipes once and cached.
#include "engine/render/sprite.h"

#include "engine/content/content_error.h"

#include "engine/content/fields.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/content.h"
#include "engine/render/paint_log.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_recipe.h"
#include "engine/render/sprite_scale.h"

namespace tw {

namespace {
void NoteUpload(const Image& image, const PaintTimer& timer) {
  if (PaintLog* log = PaintLog::Current()) {
    char size[24];
    std::snprintf(size, sizeof size, "%dx%d", image.Width(), image.Height());
    log->Note("upload", size, -1, timer.Ms());
  }
}
}  // namespace

SpriteTexture::SpriteTexture(Image image, TextureFilter filter)
    : image_(std::move(image)), width_(image_.Width()), height_(image_.Height()), filter_(filter) {}

SpriteTexture::SpriteTexture(int width, int height, std::function<Image(float)> paint, TextureFilter filter,
                             std::function<bool(float)> warm)
    : paint_(std::move(paint)),
      warm_(std::move(warm)),
      state_(paint_ ? Unpainted : Ready),
      width_(width),
      height_(height),
      filter_(filter) {}

namespace {
SpriteRaiser* g_raiser = nullptr;
}  // namespace

void SpriteTexture::SetRaiser(SpriteRaiser* raiser) { g_raiser = raiser; }

void SpriteTexture::Paint(float scale) const {
  int expected = Unpainted;
  if (!state_.compare_exchange_strong(expected, Painting, std::memory_order_acq_rel)) return;
  image_ = paint_(scale);
  paintedScale_ = scale;
  state_.store(Ready, std::memory_order_release);
  state_.notify_all();
}

void SpriteTexture::PaintAhead() const { Paint(Target()); }

void SpriteTexture::WarmAhead() const {
  if (state_.load(std::memory_order_acquire) != Unpainted) return;
  Recall();
  const float scale = Target();
  if (warm_ && warm_(scale)) {
    float cheap = cheapAt_.load(std::memory_order_relaxed);
    while (scale > cheap && !cheapAt_.compare_exchange_weak(cheap, scale, std::memory_order_relaxed)) {
    }
    return;
  }
  PaintAhead();
}

void SpriteTexture::RaiseAhead() const {
  // Only a picture already uploaded (and let go) is raised: the claim is the same as any paint's.
  int expected = Dropped;
  if (state_.compare_exchange_strong(expected, Painting, std::memory_order_acq_rel)) {
    const float scale = Target();
    image_ = paint_(scale);
    paintedScale_ = scale;
    state_.store(Ready, std::memory_order_release);
    state_.notify_all();
    NoteSpriteRaised();  // interface images look their textures up again, and find this one
  }
  raising_.store(false, std::memory_order_release);
}

float SpriteTexture::Target() const {
  return std::min(1.0f, std::max(SpritePaintScale(), shownAt_.load(std::memory_order_relaxed)));
}

float SpriteTexture::Base() const {
  return std::min(Target(), std::max(SpritePaintScale(), cheapAt_.load(std::memory_order_relaxed)));
}

bool SpriteTexture::Stale() const { return paint_ && paintedScale_ != Target(); }

void SpriteTexture::Recall() const {
  if (!recall_ || recalled_.exchange(true, std::memory_order_acq_rel)) return;
  const float scale = recall_(SpritePaintScale());
  Raise(scale);
  float cheap = cheapAt_.load(std::memory_order_relaxed);
  while (scale > cheap && !cheapAt_.compare_exchange_weak(cheap, scale, std::memory_order_relaxed)) {
  }
}

void SpriteTexture::Raise(float scale) const {
  // Workers (what an earlier start knew) and the main thread (what a draw shows) both raise it.
  float shown = shownAt_.load(std::memory_order_relaxed);
  while (scale > shown && !shownAt_.compare_exchange_weak(shown, scale, std::memory_order_relaxed)) {
  }
}

bool SpriteTexture::RequestRaise() const {
  if (!g_raiser) return false;
  std::shared_ptr<const SpriteTexture> self = weak_from_this().lock();
  if (!self) return false;
  // Queued once; the worker paints at whatever is wanted when it gets to it.
  if (state_.load(std::memory_order_acquire) == Dropped &&
      !raising_.exchange(true, std::memory_order_acq_rel) && !g_raiser->Raise(std::move(self)))
    raising_.store(false, std::memory_order_release);
  return true;
}

void SpriteTexture::Show(float scale) const {
  if (!paint_ || !(std::min(scale, 1.0f) > shownAt_.load(std::memory_order_relaxed))) return;
  Raise(SpritePaintStep(scale));
  if (!texture_ || textureScale_ == Target()) return;
  // Without a raiser, ids kept elsewhere are looked up again, and the next use paints it here.
  if (!RequestRaise()) NextSpritePaintGeneration();
}

void SpriteTexture::EnsurePainted(bool anyScale) const {
  for (;;) {
    int s = state_.load(std::memory_order_acquire);
    // A background painter holds the claim: its picture is only moments away.
    if (s == Painting) {
      const PaintTimer timer;
      state_.wait(Painting, std::memory_order_acquire);
      if (PaintLog* log = PaintLog::Current()) log->Note("waited", "for a painter", -1, timer.Ms());
      continue;
    }
    if (s == Ready && (anyScale || !Stale())) return;
    // Let go after upload, or painted for a window of another size (unless a raiser claimed it
    // meanwhile: then wait for it).
    if (s != Unpainted && !state_.compare_exchange_strong(s, Unpainted, std::memory_order_acq_rel)) continue;
    // The first screen's pictures are painted here before any painter got to them.
    Recall();
    Paint(anyScale ? Base() : Target());
  }
}

const Image& SpriteTexture::Picture() const {
  EnsurePainted();
  return image_;
}

void SpriteTexture::SwapRaised() const {
  Renderer& r = Renderer::Current();
  if (paintedScale_ != textureScale_ && !image_.Empty()) {
    const PaintTimer timer;
    const TextureId made = r.CreateTexture(image_, filter_);
    NoteUpload(image_, timer);
    if (made) {
      r.DestroyTexture(texture_);
      texture_ = made;
      textureScale_ = paintedScale_;
      NextSpritePaintGeneration();  // whoever kept the old id looks again
    }
  }
  image_ = Image{};
  state_.store(Dropped, std::memory_order_release);
}

TextureId SpriteTexture::Texture() const {
  Renderer& r = Renderer::Current();
  const bool ours = serial_ == Renderer::CurrentSerial();
  if (ours && texture_ && paint_ && textureScale_ != Target()) {
    // The texture at hand is drawn until the larger picture is painted off this thread.
    if (state_.load(std::memory_order_acquire) == Ready) SwapRaised();
    if (textureScale_ == Target() || RequestRaise()) return texture_;
    r.DestroyTexture(texture_);
    texture_ = {};
    NextSpritePaintGeneration();  // whoever kept the old id looks again
  }
  if (!ours || !texture_) {
    // With a raiser, a first texture is made from what costs little now; the rest follows.
    EnsurePainted(g_raiser && !weak_from_this().expired());
    const Image& image = image_;
    if (image.Empty()) return {};
    const PaintTimer timer;
    texture_ = r.CreateTexture(image, filter_);
    NoteUpload(image, timer);
    serial_ = Renderer::CurrentSerial();
    textureScale_ = paintedScale_;
    dirty_ = false;
    // The renderer keeps its own copy: a painted picture is let go and painted again if ever needed.
    if (paint_ && texture_) {
      image_ = Image{};
      state_.store(Dropped, std::memory_order_release);
      if (textureScale_ != Target()) RequestRaise();
    }
  } else if (dirty_) {
    const Image& image = Picture();
    if (!r.UpdateTexture(texture_, image)) {
      r.DestroyTexture(texture_);
      texture_ = r.CreateTexture(image, filter_);
    }
    dirty_ = false;
  }
  return texture_;
}

void SpriteTexture::SetPicture(Image image) {
  EnsurePainted();  // no painter may be at work on the old picture
  image_ = std::move(image);
  paint_ = nullptr;
  width_ = image_.Width();
  height_ = image_.Height();
  dirty_ = true;
}

Sprite::Sprite(std::string name, std::shared_ptr<SpriteTexture> texture, float pixelsPerUnit, Vec2 pivot,
               PixelRect rect)
    : name_(std::move(name)),
      texture_(texture ? std::move(texture) : std::make_shared<SpriteTexture>(Image{})),
      rect_(rect),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100),
      pivot_(pivot) {
  int tw = texture_->Width(), th = texture_->Height();
  if (rect_.w <= 0 || rect_.h <= 0) rect_ = {0, 0, tw, th};
  if (tw > 0 && th > 0) {
    u0_ = static_cast<float>(rect_.x) / tw;
    v0_ = static_cast<float>(rect_.y) / th;
    u1_ = static_cast<float>(rect_.x + rect_.w) / tw;
    v1_ = static_cast<float>(rect_.y + rect_.h) / th;
  }
}

namespace {

using SpriteMap = std::map<std::string, std::unique_ptr<Sprite>, std::less<>>;

// Sprites forgotten by a content reload stay alive: renderers may still point at them.
std::vector<std::unique_ptr<Sprite>>& Retired() {
  static std::vector<std::unique_ptr<Sprite>> retired;
  return retired;
}

SpriteMap& Cache() {
  static SpriteMap cache;
  static bool listening = false;
  if (!listening) {
    listening = true;
    Content::AddCacheListener([] {
      for (auto& [name, sprite] : Cache()) Retired().push_back(std::move(sprite));
      Cache().clear();
    });
  }
  return cache;
}

const Sprite& Load(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return *it->second;
  std::string path = "Sprites/" + std::string(name);
  const nlohmann::json& json = Content::Json(path);
  auto recipe = std::make_shared<const SpriteRecipe>(SpriteRecipe::FromJson(json, Content::FileOf(path)));
  int w = recipe->width, h = recipe->height;
  float ppu = recipe->pixelsPerUnit;
  Vec2 pivot = recipe->pivot;
  TextureFilter filter = recipe->filter;
  std::function<bool(float)> warm;
  const bool cached = !SpriteCache::Folder().empty();
  const uint64_t key = cached ? SpriteCache::Key(json.dump()) : 0;
  if (cached)
    warm = [recipe, name = std::string(name), key](float scale) {
      const SpriteRecipe scaled = recipe->Scaled(scale);
      const std::string file = SpriteCache::FileOf(name, scale, SpritePaintScale());
      return SpriteCache::Holds(file, key, scaled.width, scaled.height) ||
             SpriteCache::Write(file, key, scaled.Rasterize());
    };
  auto texture = std::make_shared<SpriteTexture>(
      w, h,
      [recipe, name = std::string(name), key](float scale) {
        const SpriteRecipe scaled = recipe->Scaled(scale);
        const std::string file = SpriteCache::FileOf(name, scale, SpritePaintScale());
        Image picture;
        const PaintTimer timer;
        if (SpriteCache::Read(file, key, scaled.width, scaled.height, picture)) {
          if (PaintLog* log = PaintLog::Current()) log->Note("read", name, scale, timer.Ms());
          return picture;
        }
        picture = scaled.Rasterize();
        SpriteCache::Write(file, key, picture);
        if (PaintLog* log = PaintLog::Current()) log->Note("painted", name, scale, timer.Ms());
        return picture;
      },
      filter, std::move(warm));
  if (cached)
    texture->SetRecall([name = std::string(name)](float window) {
      // The largest picture painted for a window of this size, the steps above it one by one.
      for (float s = 1; s > window; s -= 0.125f) {
        std::error_code ec;
        if (std::filesystem::exists(SpriteCache::FileOf(name, s, window), ec)) return s;
      }
      return 0.0f;
    });
  auto sprite = std::make_unique<Sprite>(std::string(name), std::move(texture), ppu, pivot);
  const Sprite& ref = *sprite;
  cache.emplace(std::string(name), std::move(sprite));
  return ref;
}

}  // namespace

const Sprite& Sprite::Get(std::string_view name) { return Load(name); }

void Sprite::PaintAll() {
  for (const std::string& path : Content::List("Sprites")) {
    std::string_view name(path);
    name.remove_prefix(name.find('/') + 1);
    Load(name).Texture().Picture();
  }
}

const Sprite* Sprite::Find(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second.get();
  if (name.empty() || !Content::Exists("Sprites/" + std::string(name))) return nullptr;
  return &Load(name);
}

}  // namespace tw

namespace tw {

const Sprite& Sprite::SoftDot() {
  static const Sprite dot = [] {
    SpriteRecipe r;
    r.width = r.height = 64;
    r.pixelsPerUnit = 64;
    ShapeLayer core;
    core.shape = ShapeKind::Circle;
    core.radius = 10;
    core.mode = PaintMode::Glow;
    core.glow = 21;
    core.glowPower = 1.6f;
    r.layers.push_back(core);
    return Sprite("soft_dot", std::make_shared<SpriteTexture>(r.Rasterize()), 64);
  }();
  return dot;
}

const Sprite& Sprite::SoftStrip() {
  static const Sprite strip = [] {
    SpriteRecipe r;
    r.width = 4;
    r.height = 32;
    r.pixelsPerUnit = 32;
    ShapeLayer band;
    band.shape = ShapeKind::Rect;
    band.size = {64, 20};
    band.softness = 10;
    r.layers.push_back(band);
    return Sprite("soft_strip", std::make_shared<SpriteTexture>(r.Rasterize()), 32);
  }();
  return strip;
}

void ReadSpriteField(const Fields& fields, const char* key, const Sprite*& sprite) {
  std::string name;
  fields.Read(key, name);
  if (name.empty()) return;
  try {
    sprite = &Sprite::Get(name);
  } catch (const ContentError& e) {
    fields.Fail(key, std::string("sprite '") + name + "': " + e.what());
  }
}

}  // namespace tw
