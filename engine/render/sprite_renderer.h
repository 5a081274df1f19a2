// Draws one sprite at its object: colour with alpha, flips, sorting, mask interaction.
#pragma once

#include "engine/anim/animated_color.h"
#include "engine/core/math.h"
#include "engine/render/render_context.h"
#include "engine/render/sprite.h"
#include "engine/render/world_renderer.h"

namespace tw {

/// The sprite's rectangle around its pivot, placed by the object's transform (scale, angle and
/// mirroring included). Flips mirror the picture about the pivot.
class SpriteRenderer : public WorldRenderer, public AnimatedColor {
 public:
  const Sprite* GetSprite() const { return sprite_; }
  /// nullptr draws nothing. Sprites from Sprite::Get live as long as the content cache.
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }

  Color color = Color::White();  ///< multiplies the picture; alpha included
  bool flipX = false;
  bool flipY = false;
  MaskInteraction maskInteraction = MaskInteraction::None;
  BlendMode blend = BlendMode::Alpha;

  Color GetColor() const { return color; }
  void SetColor(Color c) { color = c; }
  /// Colour and alpha curves of animation clips drive `color`.
  Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(Color c) override { color = c; }

  /// The world corners of the drawn rectangle: lower-left, upper-left, upper-right, lower-right of
  /// the sprite (before flips). False without a sprite.
  bool WorldCorners(Vec2 out[4]) const;
  /// The drawn rectangle's axis-aligned box in the world; empty without a sprite.
  Bounds GetBounds() const override;
  void Draw(RenderContext& context) const override;

  /// Fields: "sprite" (a content sprite name), "color", "flipX", "flipY", "sortingLayer",
  /// "sortingOrder", "maskInteraction" ("None", "VisibleInsideMask", "VisibleOutsideMask"),
  /// "blend" ("Alpha", "Additive").
  void ReadFields(const Fields& fields) override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  const Sprite* sprite_ = nullptr;
};

}  // namespace tw
