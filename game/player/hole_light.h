// The glow over a line's hole: pulses while the hole is closed, goes out when it opens.
#pragma once

#include "engine/core/component.h"

namespace tw {
class SpriteRenderer;
class ParticleSystem;
class Animator;
}  // namespace tw

namespace tidewell {

class HoleLight : public tw::Component {
 public:
  /// Shown and pulsing: object active, animation, particles and both lights on.
  void Reset();
  /// The hole has opened: animation stopped, particles and both lights off.
  void Open();
  /// Switches the whole light off (the line under the surface).
  void Off();
  /// Highlight colour of the current world, each sprite keeping its own alpha.
  void UpdateColors();

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Animator* animator = nullptr;
  tw::SpriteRenderer* open = nullptr;
  tw::ParticleSystem* particles = nullptr;
  tw::SpriteRenderer* light1 = nullptr;
  tw::SpriteRenderer* light2 = nullptr;
};

}  // namespace tidewell
