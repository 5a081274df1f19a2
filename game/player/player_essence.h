// One essence piece trailing behind the character: its gap in the chain, merging and scattering.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace tw {
class Animator;
class SpriteRenderer;
}  // namespace tw

namespace tidewell {

/// A picked-up essence of value 1, 3 or 9. The character lays the chain out every frame it moves
/// (Squid); the piece itself only keeps its gap to the neighbour nearer the character and runs its
/// own tweens: settling in, sliding into a merge, scattering at game over.
class PlayerEssence : public tw::Component {
 public:
  enum class State { One = 0, Three = 1, Nine = 2 };

  /// The gap a settled piece keeps to its neighbour nearer the character, world units along the path.
  static constexpr float followStdDistance = 0.7f;

  /// The present gap along the path to the neighbour nearer the character (or to the character).
  float DistanceToPrevious() const { return distanceToPrevious; }

  /// Moves to `p`, remembering the displacement as `velocity` (world units per frame).
  void UpdatePosition(tw::Vec3 p);
  /// The gap grows from 0 to 0.7 over 0.7 s (out-back): the new piece starts at the character.
  void FlowDown();
  /// Its tween is playing.
  bool IsMoving() const;
  /// At rest and not part of a merge.
  bool IsCombinable() const;
  /// Slides into its neighbour: the gap goes to 0 over 0.4 s (in-quad), then the sprite is hidden.
  void StartCombine();
  /// Takes the next value after 0.4 s of real time (a nine stays marked as combining for good).
  void StartCombineToThis();
  /// It slid into another piece (its sprite renderer is off); the chain then removes it.
  bool HasBeenCombinedIntoOther() const;
  /// It is sliding into another piece, or has slid: its value is the other piece's now.
  bool SlidesIntoOther() const { return slidesIntoOther; }
  /// Takes the value of a running StartCombineToThis at once (nothing when none runs). Where the
  /// chain ends mid-merge (death, the surface), the merge is finished so that it counts once.
  void FinishMerge();
  void AddToDistance(float d) { distanceToPrevious += d; }
  State GetState() const { return state; }
  /// Sets the value and its sprite.
  void SetState(State newState);
  /// 1, 3 or 9.
  int GetValue() const;
  /// The character died: flies on with its last speed, turned by up to 45 degrees, slowing to rest.
  void OnSquidDeath();
  /// A retired piece taken again: a single essence, still, whole, as a fresh copy starts.
  void Recycle();
  /// Launched out of the gift along `direction` (used by the gift, outside any chain).
  void MoveFromBonus(tw::Vec3 direction);
  /// Plays "player_essence_divide"; that clip ends with the event that calls OnDivideAnimationEnd.
  void Divide();
  /// Animation event at the end of the divide clip: switches the piece off.
  void OnDivideAnimationEnd();

  /// Last displacement: per frame while trailing, per second after the character's death.
  tw::Vec3 Velocity() const { return velocity; }
  bool CombineStarted() const { return combineStarted; }

  /// Fields: "essence1", "essence3", "essence9" (sprite names), "spriteRenderer" (reference).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void KillTween();
  void TakeMergedValue();

  std::string essence1 = "essence1";
  std::string essence3 = "essence3";
  std::string essence9 = "essence9";
  tw::SpriteRenderer* spriteRenderer = nullptr;
  float distanceToPrevious = 0;
  tw::Tween tween;
  tw::Tween combineCall;  // the delayed change of value of StartCombineToThis
  bool combineStarted = false;
  bool slidesIntoOther = false;
  tw::Animator* animator = nullptr;
  State state = State::One;
  tw::Vec3 velocity{0, 0, 0};
};

}  // namespace tidewell
