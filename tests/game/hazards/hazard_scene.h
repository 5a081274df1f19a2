// A small headless scene for the hazard tests: physics, tweens, animators and the "Game" clock,
// a player character built in code, and helpers that build spawners and enemies from content.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_components.h"
#include "engine/tween/tween_system.h"
#include "game/flow/game_components.h"
#include "game/player/squid.h"
#include "game/player/squid_game.h"

namespace tidewell::testing {

/// Takes the character's reports and keeps a level number.
class QuietGame final : public SquidGame {
 public:
  int CurrentLevel() const override { return 10; }
  float MinWorldX() const override { return -4.5f; }
  float MaxWorldX() const override { return 4.5f; }
  void OnBreakThrough(Line::BreakState, bool) override {}
  void OnLineHit() override {}
  void OnEdgeDeath() override {}
  void OnEnemyDeath() override { ++enemyDeaths; }
  void OnShortcutTaken(int) override {}
  void OnSurfaceLevelApex() override {}
  void OnSurfaceLevelReenter() override {}
  void OnEssenceCollected() override {}
  void OnGameOverPickupCounted() override {}
  int enemyDeaths = 0;
};

class HazardScene : public ::testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  tw::Runtime rt;
  tw::PhysicsWorld physics{rt};
  tw::TweenSystem tweens{rt};
  tw::AnimatorSystem animators{rt};
  QuietGame reports;
  tw::GameObject* root = nullptr;
  tw::GameObject* squidObject = nullptr;
  Squid* squid = nullptr;
  nlohmann::json squidFields = {{"minSpeed", 4.0}, {"maxSpeed", 4.0}, {"speedEase", "Linear"}};

  void SetUp() override {
    tw::ClockRegistry::Reset();
    tw::Random::Seed(11);
    tw::RegisterPhysicsComponents();
    tw::RegisterClockComponents();
    tw::RegisterRenderComponents();
    tw::RegisterAnimComponents();
    RegisterGameComponents();
    root = tw::GameObject::Create("Field");
    rt.BeginBatch();
    squidObject = tw::GameObject::Create("Squid", root);
    squidObject->AddComponent<tw::Timeline>("Game");
    squidObject->AddComponent<tw::Rigidbody>();
    squidObject->AddComponent<tw::CircleCollider>()->SetRadius(0.22f);
    squid = squidObject->AddComponent<Squid>();
    squid->ReadFields(tw::Fields(&squidFields, "test squid"));
    for (const char* child : {"Arrow", "Bubbles", "Perfect", "Heroine"})
      tw::GameObject::Create(child, squidObject);
    rt.EndBatch();
    squid->SetReports(&reports);
    Step();
  }
  void TearDown() override { rt.DestroyAll(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Frame(Frame);
  }
  void StepSeconds(float s) { Step(static_cast<int>(s / Frame + 0.5f)); }
  /// Puts the character at `at`, standing still (it swims only once a run starts).
  void PlaceSquid(tw::Vec2 at) { squidObject->transform().SetPosition(tw::Vec3{at, 0}); }

  /// A level-like holder at `at`, mirrored when `mirrored`.
  tw::GameObject* Holder(tw::Vec2 at, bool mirrored) {
    tw::GameObject* g = tw::GameObject::Create("Level", root);
    g->transform().SetPosition(tw::Vec3{at, 0});
    g->transform().SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
    return g;
  }
  /// A copy of the template at `path` under `parent` at local `at`; its set-up runs at once.
  tw::GameObject* Make(const char* path, tw::GameObject* parent, tw::Vec2 at = {0, 0}) {
    return tw::Prefab::Get(path).Instantiate(tw::Vec3{at, 0}, 0, parent);
  }
};

}  // namespace tidewell::testing
