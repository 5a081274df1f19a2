// Sprites: a rectangle of a picture with its size in world units and its pivot. Content sprites are
// drawn from shape recipes in content/Sprites/<name>.json once, when first asked for.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace tw {

class Fields;
class SpriteTexture;

/// Paints pictures asked for larger (SpriteTexture::Show) off the main thread: the background
/// painter installs itself for its lifetime (SpriteTexture::SetRaiser).
class SpriteRaiser {
 public:
  virtual ~SpriteRaiser() = default;
  /// Queues texture->RaiseAhead() for a worker; false when it cannot take it.
  virtual bool Raise(std::shared_ptr<const SpriteTexture> texture) = 0;
};

/// A picture that becomes a texture of the current renderer when first drawn (and again after the
/// renderer changes). Shared by every sprite cut from it. A picture given by a painter is painted
/// when it is first needed (headless runs, which never draw, never paint), or ahead of need by a
/// background painter (PaintAhead); once uploaded its pixels are let go and painted again only if
/// they are asked for again. A painter paints at SpritePaintScale(): the picture may hold fewer
/// pixels than Width() x Height(), which stay the size sprites cut from it measure in. A texture
/// drawn larger than it was painted keeps being drawn while a raiser (when one is installed and
/// the texture is held by a shared_ptr) paints it larger; the larger one replaces it on a later use.
class SpriteTexture : public std::enable_shared_from_this<SpriteTexture> {
 public:
  explicit SpriteTexture(Image image, TextureFilter filter = TextureFilter::Linear);
  /// A width x height picture that `paint` makes on first use, at the scale it is given. `warm`,
  /// when given, makes a later paint at that scale cheap without keeping the pixels (it fills a
  /// cache) and tells whether it could.
  SpriteTexture(int width, int height, std::function<Image(float scale)> paint,
                TextureFilter filter = TextureFilter::Linear, std::function<bool(float scale)> warm = {});

  /// The pixels (painted now if they were not yet, or at another scale, waiting for a background
  /// painter at work on them). Main thread only.
  const Image& Picture() const;
  /// The size sprites measure in: the recipe's, whatever the scale the picture is painted at.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The pixels are at hand or already in the texture.
  bool Painted() const { return state_.load(std::memory_order_acquire) >= Ready; }
  /// Paints the picture on the calling thread unless it is painted or being painted already. Safe
  /// from any thread while the main thread draws.
  void PaintAhead() const;
  /// For background painters: readies the picture so that drawing it costs little, holding no
  /// pixels where a cache can hold them instead (else paints it, as PaintAhead).
  void WarmAhead() const;
  /// Set once, before the texture is shared: tells the scale an earlier start drew the picture at
  /// in a window of the given scale (0 when it does not know), so that it is painted so at once.
  void SetRecall(std::function<float(float window)> recall) { recall_ = std::move(recall); }
  /// The texture in the current renderer (made on first use); {0} for an empty picture.
  TextureId Texture() const;
  /// Tells that the picture is drawn with `scale` screen pixels to a pixel of Width() x Height()
  /// (the larger of its two directions): a painted picture with fewer is painted again, up to the
  /// full size, and a texture made from it made anew (on the raiser, when there is one; else on
  /// the next use). Main thread only.
  void Show(float scale) const;
  /// For the raiser's workers: paints the picture at the scale wanted now, unless another painter
  /// holds it or nothing is uploaded yet. Any thread.
  void RaiseAhead() const;
  /// For the raiser: a queued RaiseAhead that will not run (a later Show may queue it again).
  void ForgetRaise() const { raising_.store(false, std::memory_order_release); }
  /// Where raises go (nullptr: painted on the main thread when next used). Main thread only.
  static void SetRaiser(SpriteRaiser* raiser);
  /// Replaces the picture (same or new size); the texture follows on its next use.
  void SetPicture(Image image);

 private:
  enum : int { Unpainted, Painting, Ready, Dropped };  // Dropped: uploaded and let go
  /// `anyScale`: a picture at hand at any scale will do, and one painted now is painted at Base().
  void EnsurePainted(bool anyScale = false) const;
  void Paint(float scale) const;
  /// Hands the larger painting to the raiser; false when there is none for this texture.
  bool RequestRaise() const;
  /// Uploads a picture a raiser painted in place of the texture. Main thread.
  void SwapRaised() const;
  /// Asks the recall once, before the first paint, on whichever thread paints first.
  void Recall() const;
  void Raise(float scale) const;
  /// The scale to paint at now: the window's, or more where the picture is shown larger.
  float Target() const;
  /// The scale a picture at hand costs little to paint at: the window's, or one the cache holds.
  float Base() const;
  /// A painted picture made at another scale than the one wanted now.
  bool Stale() const;

  mutable Image image_;
  std::function<Image(float)> paint_;   // empty for a given picture; only read by whoever claimed the paint
  std::function<bool(float)> warm_;     // set once when made; safe on any thread
  std::function<float(float)> recall_;  // likewise
  mutable std::atomic<bool> recalled_{false};
  mutable std::atomic<int> state_{Ready};
  mutable float paintedScale_ = 1;            // written by the painter before it publishes Ready
  mutable std::atomic<float> shownAt_{0};     // the most any draw asked for, in painting steps
  mutable std::atomic<float> cheapAt_{0};     // the most the cache is known to hold (recalled, warmed)
  mutable std::atomic<bool> raising_{false};  // a raise is queued or being painted
  mutable float textureScale_ = 0;            // the scale texture_ was made at
  int width_ = 0, height_ = 0;
  TextureFilter filter_;
  mutable TextureId texture_{};
  mutable uint32_t serial_ = 0;
  mutable bool dirty_ = false;
};

/// A pixel rectangle of a picture, x and y of its top-left corner.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Sprite {
 public:
  /// The content sprite `name` (content/Sprites/<name>.json), rasterised on first use and kept for
  /// the life of the process (Content::ClearCache makes the next Get paint it afresh; the old one
  /// stays valid for whoever holds it). Throws ContentError, naming the file and
  /// the field, when the file is missing or its recipe is malformed.
  static const Sprite& Get(std::string_view name);
  /// Like Get, but nullptr when there is no such file (a malformed file still throws).
  static const Sprite* Find(std::string_view name);
  /// Built-in pictures painted in code: a soft round dot (particles) and a strip that is opaque
  /// in the middle and fades to both long edges (trails), so their edges stay smooth.
  static const Sprite& SoftDot();
  /// Paints every content sprite now (the browser build, which has no painters), so that no frame of play
  /// waits for one. Throws ContentError for a malformed file.
  static void PaintAll();
  static const Sprite& SoftStrip();

  /// A sprite showing `rect` of `texture` (the whole picture when rect is empty). `pivot` in
  /// fractions of the rectangle, (0, 0) its lower-left corner, (0.5, 0.5) its centre.
  Sprite(std::string name, std::shared_ptr<SpriteTexture> texture, float pixelsPerUnit = 100,
         Vec2 pivot = {0.5f, 0.5f}, PixelRect rect = {});

  const std::string& Name() const { return name_; }
  const SpriteTexture& Texture() const { return *texture_; }
  const std::shared_ptr<SpriteTexture>& SharedTexture() const { return texture_; }
  const PixelRect& Rect() const { return rect_; }
  float PixelsPerUnit() const { return pixelsPerUnit_; }
  Vec2 Pivot() const { return pivot_; }
  /// Size in world units: pixel size / pixels per unit.
  Vec2 Size() const { return {rect_.w / pixelsPerUnit_, rect_.h / pixelsPerUnit_}; }
  /// The rectangle in the sprite's own space (world units, y up, pivot at the origin).
  Vec2 LocalMin() const { return {-pivot_.x * Size().x, -pivot_.y * Size().y}; }
  Vec2 LocalMax() const { return LocalMin() + Size(); }
  /// Texture coordinates of the rectangle: top-left (u0, v0), bottom-right (u1, v1).
  float U0() const { return u0_; }
  float V0() const { return v0_; }
  float U1() const { return u1_; }
  float V1() const { return v1_; }

 private:
  std::string name_;
  std::shared_ptr<SpriteTexture> texture_;
  PixelRect rect_;
  float pixelsPerUnit_;
  Vec2 pivot_;
  float u0_ = 0, v0_ = 0, u1_ = 1, v1_ = 1;
};

/// Reads the content sprite named by field `key` into `sprite` (left as it is when the field is
/// missing or empty); a sprite that is missing or malformed fails that field.
void ReadSpriteField(const Fields& fields, const char* key, const Sprite*& sprite);

}  // namespace tw
