// One end of a line's bar beside the hole: breaks off when the player grazes it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tw {
class SpriteRenderer;
class ParticleSystem;
}  // namespace tw

namespace tidewell {

class LineSide : public tw::Component {
 public:
  /// Whole again: the broken end shown, its particles off, back at the template place, active.
  void Reset();
  /// The end at the hole breaks off: hidden, its particle effect switched on.
  void BreakOff();
  /// Width of the end at the hole in world units (twice the half-width of its drawn bounds).
  float BreakOffWidth() const;
  /// Switches the side off (the line under the surface).
  void Hide();
  /// Bar sprite from the current world, outer end dark, broken end bright.
  void UpdateColors();

  /// Local position as the template has it.
  tw::Vec3 StdLocalPosition() const { return stdLocalPosition; }

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::SpriteRenderer* breakEnd = nullptr;
  tw::ParticleSystem* breakParticle = nullptr;
  tw::Vec3 stdLocalPosition;
  tw::SpriteRenderer* gradient = nullptr;
  tw::SpriteRenderer* end = nullptr;
};

}  // namespace tidewell
