// A mask region: sprites that ask for it are drawn only inside, or only outside, the masks.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/render/world_renderer.h"

namespace tw {

/// The region is the mask sprite's rectangle around its pivot (its picture's alpha is not looked
/// at), sheared in the object's own space by horizontalSkew (x += skew * y, before the object's
/// scale and angle) and then placed by the transform. A leaning mask keeps the hole of a tilted
/// line upright. Every active mask affects every sprite whose maskInteraction asks for masks,
/// unless a custom range limits it to sorting values above `back`, up to `front`.
class SpriteMask : public Component {
 public:
  const Sprite* GetSprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  float HorizontalSkew() const { return skew_; }
  void SetHorizontalSkew(float skew) { skew_ = skew; }

  bool customRange = false;
  SortValue back{-1 << 30, 0};
  SortValue front{1 << 30, 0};

  /// Corners of the region in the world (lower-left, upper-left, upper-right, lower-right); false
  /// without a sprite.
  bool WorldCorners(Vec2 out[4]) const;

  /// Every active and enabled mask.
  static const std::vector<SpriteMask*>& Active();

  /// Fields: "sprite", "horizontalSkew", and for a custom range "frontSortingLayer",
  /// "frontSortingOrder", "backSortingLayer", "backSortingOrder".
  void ReadFields(const Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  ~SpriteMask() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  const Sprite* sprite_ = nullptr;
  float skew_ = 0;
  bool registered_ = false;
};

}  // namespace tw
