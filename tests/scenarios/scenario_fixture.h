// The whole game booted headless, with a finger, a stored profile, and helpers that put the
// creature where a scenario needs it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/clock/global_clock.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_event.h"
#include "engine/save/tag_store.h"
#include "game/flow/game.h"
#include "game/player/line.h"
#include "game/player/squid.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/ui/ui_controller.h"
#include "game/world/camera_controller.h"
#include "game/world/world.h"
#include "tests/support/test_host.h"

namespace tidewell::testing {

/// What a scenario writes into the save file before the game starts.
struct StoredProfile {
  int bestLevel = 0;                              ///< "high_score_level": 6 or more skips the tutorial
  int bestPoints = 0;                             ///< "high_score_points"
  int essence = 0;                                ///< "essence"
  std::optional<int> missionIndex;                ///< the standard pack's current mission, when given
  int missionScore = 0;                           ///< its progress (with missionIndex)
  std::map<std::string, std::int32_t> heroines;   ///< "heroines" besides the two every profile owns
  std::map<std::string, std::int32_t> shortcuts;  ///< "shortcuts": id to essence paid (9999999 open)
};

class ScenarioTest : public ::testing::Test {
 protected:
  static constexpr float ScreenWidth = 540;
  static constexpr float ScreenHeight = 960;
  /// Where the finger goes down: the lower middle of the screen, clear of the buttons.
  static constexpr float FingerX = ScreenWidth * 0.5f;
  static constexpr float FingerY = ScreenHeight * 0.75f;
  /// A generous bound on frames for things that should happen within a few seconds.
  static constexpr int Patience = 60 * 8;

  // ---- the game -------------------------------------------------------------------------------

  /// Writes the profile into the save folder; call before Boot.
  void Store(const StoredProfile& p) {
    tw::TagStore store(testHost->dir.Path());
    tw::TagWriter w = store.OpenWriter(SaveGameManager::Filename);
    w.Write(SaveGameManager::Identifier(SaveGameManager::HighScoreLevelTag), p.bestLevel);
    w.Write(SaveGameManager::Identifier(SaveGameManager::HighScorePointTag), p.bestPoints);
    w.Write(SaveGameManager::Identifier(SaveGameManager::EssenceTag), p.essence);
    if (p.missionIndex)
      w.Write(SaveGameManager::Identifier(SaveGameManager::MissionStandardTag),
              std::map<std::string, std::int32_t>{{"score", p.missionScore}, {"index", *p.missionIndex}});
    if (!p.heroines.empty()) w.Write(SaveGameManager::Identifier(SaveGameManager::HeroinesTag), p.heroines);
    if (!p.shortcuts.empty())
      w.Write(SaveGameManager::Identifier(SaveGameManager::ShortcutsTag), p.shortcuts);
    ASSERT_TRUE(w.Commit().Ok());
  }

  /// Boots "PreGame" (which loads "Game") and runs until the run controller waits in the
  /// pre-game with input allowed.
  void Boot() {
    host().Boot();
    ASSERT_TRUE(StepUntil([&] {
      Game* g = host().FindGame();
      return g && g->state() == Game::State::PreGame && g->InputAllowed();
    })) << "the game never reached its pre-game";
  }

  Game& game() const { return *host().FindGame(); }
  Squid& squid() const { return *game().GetSquid(); }
  World& world() const { return *game().GetWorld(); }
  CameraController& camera() const { return *game().Camera(); }
  UiController& ui() const { return *tw::GameObject::Find("/UI")->GetComponent<UiController>(); }
  static GameManager& profile() { return *GameManager::Instance(); }
  static tw::GlobalClock& gameClock() { return tw::Clock("Game"); }
  bool HandShown() const {
    tw::GameObject* hand = tw::GameObject::Find("/Game/TutorialHand");
    return hand && hand->ActiveSelf();
  }
  tw::Vec3 SquidPosition() const { return squid().transform().Position(); }

  void Step(int frames = 1) { host().Step(frames); }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }
  /// Steps until `done` holds (checked after each frame); false when it never did.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = Patience) {
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }

  // ---- the finger (taken by the next frame's input step) ---------------------------------------

  void Press(float x = FingerX, float y = FingerY, int finger = 0) {
    host().Input().Push(tw::InputEventType::Down, finger, x, y);
    fingerX = x;
  }
  void DragTo(float x, int finger = 0, float y = FingerY) {
    host().Input().Push(tw::InputEventType::Move, finger, x, y);
    fingerX = x;
  }
  void Lift(int finger = 0) { host().Input().Push(tw::InputEventType::Up, finger, fingerX, FingerY); }
  void BackKey() { host().Input().Push(tw::InputEventType::Back, 0, 0, 0); }
  /// Pixels of horizontal drag that turn the creature by `degrees` (positive: counter-clockwise,
  /// which is a drag to the left).
  float PixelsFor(float degrees) const { return -degrees / game().DegreesPerInch() * camera().Dpi(); }

  /// From the pre-game into play: holds the finger until the run starts, then lifts it.
  void StartRun() {
    Press();
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::Ingame; })) << "the run never started";
    Lift();
    Step();
  }
  /// Boots a new player's game and starts the run.
  void BootAndStart(const StoredProfile& p = {}) {
    Store(p);
    Boot();
    StartRun();
  }

  // ---- the field ----------------------------------------------------------------------------

  /// The lowest line placed above the creature that is not yet broken.
  Line* NextLine() const {
    Line* best = nullptr;
    float bestY = std::numeric_limits<float>::max();
    const float y = SquidPosition().y;
    for (Line* line : world().Lines()) {
      if (!line->InUse() || line->Broken()) continue;
      const float ly = line->transform().Position().y;
      if (ly > y - 0.05f && ly < bestY) {
        bestY = ly;
        best = line;
      }
    }
    return best;
  }
  /// The hole's ends: [0] left, [1] right.
  static std::array<tw::Vec2, 2> Hole(const Line& line) { return line.GetHolePoints(); }
  static float HoleMiddle(const Line& line) {
    auto h = Hole(line);
    return 0.5f * (h[0].x + h[1].x);
  }

  /// Puts the creature just under `line` at x, pointing at `angle` degrees (with a new move, so the
  /// steering reference is that angle, unless `newMove` is false); the camera comes along so the
  /// line is switched on.
  void PlaceUnder(const Line& line, float x, float angle = 0, bool newMove = true) {
    const tw::Transform& lt = line.transform();
    const float tilt = lt.Angle() * tw::Deg2Rad;
    // The bar's height at x on a tilted line.
    const float barY = lt.Position().y + std::tan(tilt) * (x - lt.Position().x);
    const float gap = squid().Radius() + 0.09f + 0.5f * 0.16f / std::cos(tilt);
    Teleport({x, barY - gap, 0}, angle, newMove);
  }
  /// Moves the creature (and its body) and turns it; the camera follows in its after-update step.
  void Teleport(tw::Vec3 at, float angle, bool newMove = true) {
    tw::Transform& t = squid().transform();
    t.SetPosition(at);
    t.SetAngle(angle);
    if (newMove) squid().StartNewMove();
  }

  /// Breaks the next line with the creature's centre `dx` from the hole's middle; returns false
  /// when no break came.
  bool BreakNextAt(float dx) {
    Line* line = NextLine();
    if (!line) return false;
    const int before = game().CurrentLevel();
    PlaceUnder(*line, HoleMiddle(*line) + dx);
    return StepUntil([&] { return game().CurrentLevel() != before || game().state() != Game::State::Ingame; },
                     60) &&
           game().CurrentLevel() == before + 1;
  }
  /// Offsets from the hole's middle that give each kind of break on `line`.
  float PerfectDx(const Line&) const { return 0; }
  float StandardDx(const Line& line) const {
    auto h = Hole(line);
    return 0.5f * (h[1].x - h[0].x) - 2.0f * squid().Radius();
  }
  float GrazeLeftDx(const Line& line) const {
    auto h = Hole(line);
    return h[0].x + 0.7f * squid().Radius() - HoleMiddle(line);
  }
  float GrazeRightDx(const Line& line) const {
    auto h = Hole(line);
    return h[1].x - 0.7f * squid().Radius() - HoleMiddle(line);
  }

  /// Keeps the creature where it is for `seconds` (it swims, and is put back every frame): lets the
  /// speed changes and a world change's slow motion run out without reaching the next line.
  void HoldStill(float seconds) {
    const tw::Vec3 at = SquidPosition();
    const float angle = squid().Angle();
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) {
      Step();
      Teleport(at, angle, false);
    }
  }

  /// Breaks lines with perfects until the run's level is `level`.
  void PerfectUpTo(int level) {
    while (game().CurrentLevel() < level) ASSERT_TRUE(BreakNextAt(0)) << "at level " << game().CurrentLevel();
  }

  /// Reads the save file as a new store would (what is really on disk).
  int SavedInt(std::string_view tag) const {
    tw::TagStore store(testHost->dir.Path());
    return store.Read<std::int32_t>(SaveGameManager::Identifier(tag)).value_or(-1);
  }

  /// Ends the running game and makes a new one with a fresh save folder. Make other hosts through
  /// this too: the old game must go first (one runtime at a time; asserted in the sanitizer build).
  void Restart(uint64_t seed = 1, bool analyticsFile = false, const ServiceOptions& services = {}) {
    testHost.reset();
    testHost = std::make_unique<TestHost>(seed, analyticsFile, services);
  }
  GameHost& host() const { return **testHost; }

  std::unique_ptr<TestHost> testHost = std::make_unique<TestHost>(1);
  float fingerX = FingerX;
};

}  // namespace tidewell::testing
