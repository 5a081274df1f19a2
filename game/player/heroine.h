// The heroine figure: the animated body the player wears, its trail effects and its animation clock.
//
// Trails: every trail renderer and particle effect under the figure's direct children (the child
// itself included), except under the child named "Shell", that is active when the figure is
// created. Effects switched off at that moment are never shown, hidden or cleared by the figure.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace tw {
class ParticleSystem;
class Timeline;
class TrailRenderer;
}  // namespace tw

namespace tidewell {

class Heroine : public tw::Component {
 public:
  /// The child whose effects belong to the body, not to the trail.
  static constexpr const char* ShellChildName = "Shell";

  /// Deactivates the object of every trail renderer and particle trail.
  void HideTrail();
  /// Activates them again.
  void ShowTrail();
  /// Wipes every trail renderer's trail and clears every particle trail's particles.
  void ClearTrail();
  /// The animation clock's local time scale: 1 normal pace, 0.5 half speed, 0 frozen.
  void SetAnimationTimeScale(float animationScale);

  const std::vector<tw::Ref<tw::TrailRenderer>>& Trails() const { return trails; }
  const std::vector<tw::Ref<tw::ParticleSystem>>& ParticleTrails() const { return particleTrails; }
  /// The time line on the figure's object that its animators follow.
  tw::Timeline* AnimationClock() const { return animationClock; }

  /// Builds the trail lists and takes the animation clock (a time line under the "Game" clock is
  /// added when the figure has none).
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  std::vector<tw::Ref<tw::TrailRenderer>> trails;
  std::vector<tw::Ref<tw::ParticleSystem>> particleTrails;
  tw::Timeline* animationClock = nullptr;
};

}  // namespace tidewell
