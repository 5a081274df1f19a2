// The player character: swims by itself, turns within limits, judges line contacts, collects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "game/player/line.h"
#include "game/player/speed_modification.h"
#include "game/world/template_pool.h"

namespace tw {
class CircleCollider;
class ParticleSystem;
class Prefab;
class Rigidbody;
class Timeline;
}  // namespace tw

namespace tidewell {

class Egg;
class Follow;
class Game;
class GameScore1;
class Heroine;
class PlayerEgg;
class PlayerEssence;
class Shortcut;
class SquidGame;

/// Moves on its own time line (bound to the "Game" clock): speed from the level reached plus the
/// fading perfect speed-up and graze slow-down, heading from its rotation (0 degrees straight up,
/// counter-clockwise positive). Line contacts are judged on every physics step of the contact;
/// pickups, eggs and enemies on the first. Above the surface it flies under gravity and falls back.
class Squid : public tw::Component {
 public:
  Squid();
  ~Squid() override;

  /// The steering limit: a wanted angle between 80 and 280 degrees, or a change of more than 200
  /// degrees, gives 280 when `currentRotation` is above 180 and 80 otherwise. Angles in 0..360.
  static float ClampZRotation(float wantedZRotation, float change, float currentRotation);

  /// Back to the start of a run (when created and after every counted run): shown, path and chain
  /// emptied, pointing straight up, base speed `minSpeed`. Leaves IsMoving, the velocity, the graze
  /// blend and the speed modifications to run out on their own.
  void Reset();
  /// Starts swimming; steering is relative to the present rotation from now on.
  void StartNewMove();
  /// Turns to `deg` degrees from the rotation at the start of the move, within the limits.
  /// Ignored above the surface.
  void SetDirection(float deg);
  /// Called by the run controller during re-entry: turns by 180 degrees, mirrors the vertical speed
  /// and dives in at the same screen point where it fell back.
  void OnSurfaceLevelReenter();
  void ShowArrow();
  void HideArrow();
  /// The hat active and the collider enabled.
  void Show();
  /// The hat inactive and the collider disabled.
  void Hide();
  /// A push for the current frame only (world units per second; enemies).
  void AddToMovement(tw::Vec3 force);
  tw::EaseType GetSpeedUpEase() const { return speedEase; }
  /// Whether a trailing egg stands for a shortcut.
  bool HasCollectedShortcutEgg() const;
  /// Whether a trailing egg stands for a heroine.
  bool HasCollectedHeroineEgg() const;
  /// Touch up during a run: nothing.
  void TouchUp() {}

  /// The run controller; setting it also routes the character's reports to it.
  Game* game() const { return gameController; }
  void SetGame(Game* controller);
  /// Routes the reports to `reports` instead (tests); the caller keeps it alive.
  void SetReports(SquidGame* reports);

  bool IsMoving() const { return isMoving; }
  /// min(1, level / speedUpLevels) of the last frame.
  float NormalizedSpeedUp() const { return normalizedSpeedUp; }
  /// Base speed of the last frame before speed modifications, world units per second.
  float CurrentBaseSpeed() const { return currentBaseSpeed; }

  // Read access for the camera, the run controller and tests.
  tw::Vec3 Velocity() const { return velocity; }
  /// Present angle about the view axis, 0..360.
  float Angle() const;
  float StartLookAngle() const { return startLookRotation; }
  float LastLineBrokenY() const { return lastLineBrokenY; }
  int EggsCollected() const { return eggsCollected; }
  /// The kind of enemy that ended the run ("EnemyBomb", "Jelly", ...); "" when none did.
  const char* KilledBy() const { return killedBy; }
  bool Grazing() const { return grazing; }
  float Radius() const;
  const std::vector<PlayerEssence*>& Essences() const { return essences; }
  const std::vector<PlayerEgg*>& Eggs() const { return eggs; }
  Follow* GetFollow() const { return follow; }
  Heroine* GetHeroine() const { return heroine; }
  Shortcut* ShortcutInUse() const;
  const SpeedModification& PerfectSpeedUp() const { return perfectSpeedUp; }
  const SpeedModification& GrazeSlowDown() const { return grazeSlowDown; }
  /// The screen point (pixels) remembered when it fell back into the water.
  tw::Vec3 ScreenPoint() const { return screenpoint; }

  /// Editor values: see the player template for the tuned numbers.
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter(const tw::Collision& collision) override;
  void OnCollisionStay(const tw::Collision& collision) override;
  void OnTriggerEnter(tw::Collider& other) override;
  void OnTriggerStay(tw::Collider& other) override;
  void OnTriggerExit(tw::Collider& other) override;
  bool WantsLateUpdate() const override { return false; }

 private:
  // Movement (squid.cpp).
  void MoveInWater(float now);
  void MoveAboveSurface(float dt);
  void SetAngle(float degrees);
  void ApplyHeroine();
  // Contacts (squid_contacts.cpp).
  void OnLineContact(const tw::Collision& collision);
  void CollectPickup(tw::GameObject& pickup);
  void CollectEgg(tidewell::Egg& touched);
  void OnOwnGameOver();
  // The trailing chain (squid_chain.cpp).
  void LayOutChain();
  void CashChainOverSurface();
  void DestroyChain();
  /// Merges still running end now: the pieces sliding into another go, the one they slide into
  /// takes its new value, so the chain's worth is counted once.
  void FinishMerges();
  /// A chain piece is done: kept switched off for the next pickup.
  void RetireEssence(PlayerEssence& piece);
  float ChainLength() const;
  tw::Routine CountPickups();

  // Editor (content/Prefabs/Squid.json gives the values in play).
  float minSpeed = 3.5f;                           ///< world units/s, at the first level
  float maxSpeed = 7.0f;                           ///< world units/s, from speedUpLevels on
  float speedUpLevels = 100;                       ///< levels from minSpeed to maxSpeed
  tw::EaseType speedEase = tw::EaseType::OutSine;  ///< the curve between them, over the levels
  tw::Vec3 gravity{0, -9, 0};                      ///< world units/s², while above the surface
  float strejfRotation = 25;                       ///< degrees a graze turns the heading away
  float strejfTime = 0.4f;                         ///< seconds the turn of a graze takes
  tw::EaseType strejfEase = tw::EaseType::OutQuad;
  float minStrejfAnimationScale = 0.3f;  ///< fraction of the swim animation's speed as a graze begins
  float maxDistanceForPerfect = 0.12f;   ///< world units from the hole's centre for a perfect
  SpeedModification perfectSpeedUp;      ///< world units/s added for a while (speed_modification.h)
  SpeedModification grazeSlowDown;       ///< world units/s (negative) for a while
  float stdPerfectSpeedUp = 0;           ///< perfectSpeedUp's change as read, world units/s
  const tw::Prefab* playerEssenceType = nullptr;
  const tw::Prefab* gameScore1Fab = nullptr;

  // Found when created.
  Game* gameController = nullptr;
  SquidGame* reports = nullptr;
  std::unique_ptr<SquidGame> gameAdapter;
  tw::Timeline* timeline = nullptr;
  tw::Rigidbody* rigidbody = nullptr;
  tw::CircleCollider* collider = nullptr;
  tw::GameObject* tutorialArrow = nullptr;
  tw::GameObject* breakBubbles = nullptr;
  tw::GameObject* perfectParticles = nullptr;
  Follow* follow = nullptr;
  Heroine* heroine = nullptr;
  tw::GameObject* heroineHat = nullptr;
  tw::Subscription heroineChanged = 0;

  // State.
  bool isMoving = false;
  float normalizedSpeedUp = 0;
  float startLookRotation = 0;  // degrees, 0..360
  float currentBaseSpeed = 0;
  float grazeStartedTime = 0;
  bool grazing = false;
  tw::Vec3 lastDirection{0, 1, 0};
  float xSpeedFromWind = 0;
  float ySpeedFromWhirlwind = 0;
  std::vector<PlayerEssence*> essences;  // newest last
  TemplatePool essencePool;              // retired chain pieces
  std::vector<PlayerEgg*> eggs;          // oldest first
  tw::Vec3 forceMove{0, 0, 0};
  tw::Vec3 velocity{0, 0, 0};
  float lastLineBrokenY = 0;
  tw::Vec3 screenpoint{0, 0, 0};
  int eggsCollected = 0;
  tw::Ref<Shortcut> shortcutInUse;
  tw::GameObject* homeParent = nullptr;  // the parent to return to after a shortcut
  bool deadInRun = false;                // the own game over ran; cleared by Reset
  const char* killedBy = "";
  tw::RoutineId countRoutine;
};

}  // namespace tidewell
