// An egg trailing at the end of the character's chain, and its flight to the collection button.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace tidewell {

class Egg;

/// The trailing behaviour of a collected egg; disabled while the egg still lies in its level.
class PlayerEgg : public tw::Component {
 public:
  /// The gap a settled egg keeps to its neighbour nearer the character, world units along the path.
  static constexpr float followStdDistance = 0.7f;
  /// Object path of the collection button the eggs fly to.
  static constexpr const char* CollectionButtonPath = "/UI/Main/Buttons/Zuzuvazozu";

  /// The present gap along the path to the neighbour nearer the character; 0 or less while the
  /// egg is still on its way to the end of the chain.
  float DistanceToPrevious() const { return distanceToPrevious; }

  void UpdatePosition(tw::Vec3 p);
  void AddToDistance(float d) { distanceToPrevious += d; }
  /// Sent to the end of the chain: `lastEssencePos` is the sum of every gap in the chain. The gap
  /// starts at -lastEssencePos (at the character) and tweens to 0.7 over 0.7 + lastEssencePos s.
  void FlowDown(float lastEssencePos);
  /// Flies to the collection button (a shortcut egg at game over vanishes at once); the egg's
  /// object is destroyed at the end. Returns the flight's duration in seconds.
  float TweenToUi(bool surface);
  void OnSquidDeath();
  void MoveFromBonus(tw::Vec3 direction);

  /// The egg record on the same object.
  tidewell::Egg* Egg() const;
  tw::Vec3 Velocity() const { return velocity; }

  void OnCreate() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void KillTween();
  void TweenToSquidpedia(bool surface, float duration);

  float distanceToPrevious = 0;
  tw::Tween tween;
  tw::Vec3 velocity{0, 0, 0};
  tw::Vec3 ScreenPosition{0, 0, 0};  // pixels, during the flight to the button
};

}  // namespace tidewell
