// A small headless scene for the player's tests: a runtime with physics and tweens, the character
// built in code with chosen editor values, a recording run controller, and lines, pickups and eggs.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator_system.h"
#include "engine/clock/clock_components.h"
#include "engine/clock/global_clock.h"
#include "engine/clock/timeline.h"
#include "engine/content/fields.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/tween/tween_system.h"
#include "game/player/follow.h"
#include "game/player/line.h"
#include "game/player/player_egg.h"
#include "game/player/player_essence.h"
#include "game/player/register_player.h"
#include "game/player/squid.h"
#include "game/player/squid_game.h"
#include "game/progress/egg.h"
#include "game/progress/game_manager.h"
#include "game/rewards/essence_tweener.h"

namespace tidewell::testing {

/// Stands in for the run controller: records the reports and keeps the level as `Game` does.
class RecordingGame final : public SquidGame {
 public:
  int level = 0;
  float minX = -2.5f, maxX = 2.5f;
  std::vector<std::string> calls;
  std::vector<Line::BreakState> breaks;
  std::vector<bool> shortcutBreaks;
  Squid* squid = nullptr;            // for the re-entry sequence
  tw::GameObject* camera = nullptr;  // moved by `cameraShiftOnReenter` during re-entry
  tw::Vec3 cameraShiftOnReenter{0, 0, 0};
  int countedFrame = -1;

  int CurrentLevel() const override { return level; }
  float MinWorldX() const override { return minX; }
  float MaxWorldX() const override { return maxX; }
  void OnBreakThrough(Line::BreakState state, bool shortcutBreak) override {
    ++level;
    breaks.push_back(state);
    shortcutBreaks.push_back(shortcutBreak);
    calls.push_back("break");
  }
  void OnLineHit() override { calls.push_back("lineHit"); }
  void OnEdgeDeath() override { calls.push_back("edgeDeath"); }
  void OnEnemyDeath() override { calls.push_back("enemyDeath"); }
  void OnShortcutTaken(int destinationLevel) override {
    level = destinationLevel - 1;
    calls.push_back("shortcut");
  }
  void OnSurfaceLevelApex() override { calls.push_back("apex"); }
  void OnSurfaceLevelReenter() override {
    calls.push_back("reenter");
    // The camera and the world move before the character is put back, as in the real sequence.
    if (camera) camera->transform().SetPosition(camera->transform().Position() + cameraShiftOnReenter);
    level = -2;
    if (squid) squid->OnSurfaceLevelReenter();
  }
  void OnEssenceCollected() override { calls.push_back("essence"); }
  void OnGameOverPickupCounted() override {
    calls.push_back("counted");
    countedFrame = tw::Runtime::Current().Time().frameCount;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

/// Editor values of the test character: round numbers that make the rules easy to check.
inline nlohmann::json TestSquidFields() {
  return {
      {"minSpeed", 4.0},
      {"maxSpeed", 8.0},
      {"speedUpLevels", 100.0},
      {"speedEase", "Linear"},
      {"gravity", {0.0, -10.0, 0.0}},
      {"strejfRotation", 20.0},
      {"strejfTime", 0.5},
      {"strejfEase", "Linear"},
      {"minStrejfAnimationScale", 0.4},
      {"maxDistanceForPerfect", 0.1},
      {"perfectSpeedUp", {{"speedChange", 2.0}, {"duration", 1.0}, {"ease", "Linear"}}},
      {"grazeSlowDown", {{"speedChange", -2.0}, {"duration", 1.0}, {"ease", "Linear"}}},
      {"playerEssenceType", "Prefabs/PlayerEssence"},
  };
}

class SquidScene : public ::testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;
  static constexpr float Radius = 0.25f;

  tw::Runtime rt;
  tw::PhysicsWorld physics{rt};
  tw::TweenSystem tweens{rt};
  tw::AnimatorSystem animators{rt};
  RecordingGame game;
  tw::GameObject* root = nullptr;
  tw::GameObject* squidObject = nullptr;
  Squid* squid = nullptr;

  void SetUp() override {
    tw::ClockRegistry::Reset();
    tw::Random::Seed(7);
    tw::RegisterPhysicsComponents();
    tw::RegisterClockComponents();
    tw::RegisterRenderComponents();
    tw::RegisterAnimComponents();
    RegisterPlayerComponents();
    root = tw::GameObject::Create("Game");
    MakeSquid(TestSquidFields());
  }
  void TearDown() override { rt.DestroyAll(); }

  void MakeSquid(const nlohmann::json& fields) {
    fields_ = fields;
    rt.BeginBatch();
    squidObject = tw::GameObject::Create("Squid", root);
    squidObject->AddComponent<tw::Timeline>("Game");
    squidObject->AddComponent<tw::Rigidbody>();
    squidObject->AddComponent<tw::CircleCollider>()->SetRadius(Radius);
    squidObject->AddComponent<Follow>();
    squid = squidObject->AddComponent<Squid>();
    squid->ReadFields(tw::Fields(&fields_, "test squid"));
    for (const char* child : {"Arrow", "Bubbles", "Perfect", "Heroine"})
      tw::GameObject::Create(child, squidObject);
    rt.EndBatch();
    squid->SetReports(&game);
    game.squid = squid;
    Step();  // its first frame
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Frame(Frame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / Frame + 0.5f)); }

  /// Places the character (world units) pointing at `angle` degrees.
  void Place(tw::Vec2 at, float angle = 0) {
    squidObject->transform().SetPosition(tw::Vec3{at, 0});
    squidObject->transform().SetAngle(angle);
  }
  tw::Vec2 Position() const { return squidObject->transform().Position().xy(); }

  /// A line at height `y` whose hole runs from `leftX` to `rightX`: a thin bar tagged "Line" across
  /// the field, and the hole's edge collider under "Animation/Hole/Scale".
  Line* MakeLine(float y, float leftX, float rightX) {
    rt.BeginBatch();
    tw::GameObject* obj = tw::GameObject::Create("Line", root);
    obj->SetTag("Line");
    obj->transform().SetPosition(tw::Vec3{0, y, 0});
    obj->AddComponent<tw::BoxCollider>()->SetSize({20, 0.1f});
    Line* line = obj->AddComponent<Line>();
    tw::GameObject* anim = tw::GameObject::Create("Animation", obj);
    tw::GameObject* hole = tw::GameObject::Create("Hole", anim);
    tw::GameObject* scale = tw::GameObject::Create("Scale", hole);
    auto* edge = scale->AddComponent<tw::EdgeCollider>();
    edge->SetPoints({{leftX, 0}, {rightX, 0}});
    edge->SetEnabled(false);  // only its points matter here
    rt.EndBatch();
    return line;
  }

  /// An essence pickup at `at`.
  tw::GameObject* MakePickup(tw::Vec2 at) {
    tw::GameObject* obj = tw::GameObject::Create("Pickup", root);
    obj->SetTag("Pickup");
    obj->transform().SetPosition(tw::Vec3{at, 0});
    obj->AddComponent<tw::CircleCollider>()->SetRadius(0.1f);
    return obj;
  }

  /// A field egg standing for `itemId` at `at`.
  Egg* MakeEgg(tw::Vec2 at, const std::string& itemId) {
    rt.BeginBatch();
    tw::GameObject* spawner = tw::GameObject::Create("Spawner", root);
    tw::GameObject* obj = tw::GameObject::Create("Egg", spawner);
    obj->SetTag("Egg");
    obj->transform().SetPosition(tw::Vec3{at, 0});
    obj->AddComponent<tw::CircleCollider>()->SetRadius(0.1f);
    Egg* egg = obj->AddComponent<Egg>();
    obj->AddComponent<PlayerEgg>();
    egg->SetItemId(itemId);
    rt.EndBatch();
    return egg;
  }

  /// Picks up `count` essences at once, right where the character is.
  void PickUp(int count) {
    for (int i = 0; i < count; ++i) MakePickup(Position());
    Step();
  }

  /// Swims straight up for `seconds`.
  void Swim(float seconds) {
    if (!squid->IsMoving()) squid->StartNewMove();
    StepSeconds(seconds);
  }

  int ChainValue() const {
    int v = 0;
    for (const PlayerEssence* e : squid->Essences()) v += e->GetValue();
    return v;
  }

 private:
  nlohmann::json fields_;
};

}  // namespace tidewell::testing
