// The run controller: states, touch steering, the break-through, surface and game-over sequences,
// scoring, and the pace of each loop.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "game/player/line.h"
#include "game/progress/mission_counter.h"

namespace tw {
struct Gesture;
class Animator;
class GlobalClock;
class Prefab;
}  // namespace tw

namespace tidewell {

class CameraController;
class HandAnimation;
class IngameLevel;
class IngameScore;
class Squid;
class UiController;
class World;

class Game : public tw::Component {
 public:
  enum class State { Ingame = 0, GameOver = 1, PreGame = 2 };

  /// 1 + 0.2 x min(3, newgameplus): the game clock's pace of a loop.
  static float TimeScale(int newgameplus);

  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  bool WantsLateUpdate() const override { return false; }

  // Reports of the player character.
  void OnBreakThrough(Line::BreakState breakState, bool shortcutBreak);
  void OnSurfaceLevelApex();
  void OnSurfaceLevelReenter();
  void OnShortcutTaken(int destinationLevel);
  void OnLineHit() {
    lastDeath = "line";
    OnGameOver();
  }
  void OnEdgeDeath() {
    lastDeath = "edge";
    OnGameOver();
  }
  void OnEnemyDeath() {
    lastDeath = "enemy";
    OnGameOver();
  }
  void OnEssenceCollected();
  void OnGameOverPickupCounted();

  // The screen flow, the mission panel and the gift.
  void GoToPregameOrMissions();
  void OnDoneCountingMission() { StartPreGame(); }
  void StartPreGame();
  void OnGoToShop() { DisallowInput(); }
  void OnGetBackFromShop() { AllowInput(); }
  void OnDoneGettingBonus() { AllowInput(); }
  void DisallowInput();

  /// Touch events of the gesture layer: finger index, position in pixels, whether an object is
  /// under the finger.
  void On_TouchDown(int finger, tw::Vec2 pixel, bool overObject);
  void On_TouchUp();
  /// The gesture layer's touch-down and touch-up events land here.
  void HanldeInput(const tw::Gesture& gesture);

  Squid* GetSquid() const { return squid; }
  State state() const { return state_; }
  int CurrentLevel() const { return currentLevel; }
  int NewGamePlus() const { return newGamePlus; }
  float minWorldX() const { return minWorldX_; }
  float maxWorldX() const { return maxWorldX_; }
  bool InputAllowed() const { return inputAllowed; }
  bool Touching() const { return touching; }
  int WarpedToWorld() const { return warpedToWorld; }
  const MissionCounter& GetMissionCounter() const { return *missionCounter; }
  float DegreesPerInch() const { return degreesPerInch; }
  /// Points of the run so far.
  int Points() const;
  /// What ended the last run: "line", "edge" or "enemy" ("" before the first).
  const char* LastDeathCause() const { return lastDeath; }
  CameraController* Camera() const { return camera; }
  World* GetWorld() const { return world; }

 private:
  void Reset();
  void StartTutorial();
  void AllowInput();
  void OnGameOver();
  void StartRun();
  tw::Routine FirstFrame();
  bool TutorialHandShown() const;
  void SetTutorialHand(bool shown);
  float CameraY() const;

  UiController* ui = nullptr;
  IngameScore* scoreCounter = nullptr;
  IngameLevel* levelCounter = nullptr;
  CameraController* camera = nullptr;
  Squid* squid = nullptr;
  HandAnimation* tutorialHand = nullptr;
  const tw::Prefab* deathParticleType = nullptr;
  tw::Ref<tw::GameObject> deathParticles;  // the last copy: a kept effect is switched on again
  float degreesPerInch = 60;
  float minWorldX_ = -2.5f;
  float maxWorldX_ = 2.5f;
  World* world = nullptr;
  bool touching = false;
  tw::Vec2 touchStartPixel;
  State state_ = State::GameOver;
  tw::Animator* tutorialAnimator = nullptr;
  bool pregameTouch = false;
  double pregameTouchStarted = 0;
  tw::GlobalClock* gameClock = nullptr;
  int currentLevel = -2;
  int newGamePlus = 0;
  int warpedToWorld = 0;
  std::unique_ptr<MissionCounter> missionCounter;
  bool inputAllowed = false;
  tw::Tween slowMotion;
  uint64_t touchDownSubscription = 0;
  uint64_t touchUpSubscription = 0;
  const char* lastDeath = "";
};

}  // namespace tidewell
