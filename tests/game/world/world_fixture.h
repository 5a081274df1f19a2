// A small game field for the world, backdrop and camera tests: the camera rig, a stand-in player,
// the world with its children and a level generator, and a stand-in run controller.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/anim_components.h"
#include "engine/anim/animator_system.h"
#include "engine/clock/clock_components.h"
#include "engine/clock/global_clock.h"
#include "engine/content/fields.h"
#include "engine/content/link_queue.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/tween/tween_system.h"
#include "game/flow/game_components.h"
#include "game/player/line.h"
#include "game/progress/shortcut_hat.h"
#include "game/world/camera_controller.h"
#include "game/world/level_generator.h"
#include "game/world/parallax_layer.h"
#include "game/world/register_line_level.h"
#include "game/world/register_world.h"
#include "game/world/world.h"
#include "game/world/world_manager.h"

namespace tidewell::testing {

/// The level and loop count the world and camera read, set by the test.
struct FakeRun final : RunProgress {
  int level = -2;
  int ngp = 0;
  int CurrentLevel() const override { return level; }
  int NewGamePlus() const override { return ngp; }
};

inline void RegisterEverything() {
  RegisterGameComponents();
  RegisterLineAndLevelComponents();
  RegisterWorldComponents();
  tw::RegisterRenderComponents();
  tw::RegisterAnimComponents();
  tw::RegisterClockComponents();
  tw::RegisterPhysicsComponents();
}

/// The runtime with tweens and animators; builds the world-numbering service from the real looks.
class RuntimeFixture : public ::testing::Test {
 protected:
  RuntimeFixture() {
    RegisterEverything();
    tw::ClockRegistry::Reset();
    tw::Random::Seed(5);
  }
  ~RuntimeFixture() override {
    rt.DestroyAll();
    tw::Screen::Reset();
  }

  void MakeWorldManager() {
    nlohmann::json j = {{"world1", "Worlds/World1"},
                        {"world2", "Worlds/World2"},
                        {"world3", "Worlds/World3"},
                        {"world4", "Worlds/World4"},
                        {"world5", "Worlds/World5"}};
    ReadAndCreate(tw::GameObject::Create("WorldManager"), [&](tw::GameObject* g) {
      auto* wm = g->AddComponent<WorldManager>();
      wm->ReadFields(tw::Fields(&j, "test"));
    });
  }

  /// Builds with OnCreate deferred until `build` is done, as a template copy would be.
  template <class F>
  void ReadAndCreate(tw::GameObject* g, F build) {
    rt.BeginBatch();
    build(g);
    rt.EndBatch();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Frame(1.0f / 60.0f);
  }

  tw::Runtime rt;
  tw::TweenSystem tweens{rt};
  tw::AnimatorSystem animators{rt};
};

/// The rig from its template, a player object it follows, and the run it reads.
class CameraFixture : public RuntimeFixture {
 protected:
  void MakeCamera(int screenW = 540, int screenH = 960) {
    tw::Screen::SetSize(screenW, screenH);
    player = tw::GameObject::Create("Player");
    rig = tw::Prefab::Get("Prefabs/CameraRig").Instantiate();
    cam = rig->GetComponent<CameraController>();
    ASSERT_NE(cam, nullptr);
    cam->SetHeroine(player);
    cam->SetRun(&run);
  }
  /// Puts the player so that the rig, following at its present offset, ends at `y`.
  void CameraTo(float y) {
    player->transform().SetPosition(tw::Vec3{0, y - cam->OffsetY(), 0});
    Step();
  }
  float CameraY() const { return cam->camera()->transform().Position().y; }

  FakeRun run;
  tw::GameObject* player = nullptr;
  tw::GameObject* rig = nullptr;
  CameraController* cam = nullptr;
};

/// The world on "/Game" with its children, the camera rig before it, levels from `table`.
class WorldFixture : public CameraFixture {
 protected:
  void MakeWorld(const std::map<int, std::vector<std::string>>& table = {{0, {"Level_One"}}}) {
    MakeWorldManager();
    MakeCamera();
    ASSERT_FALSE(HasFailure());
    game = tw::GameObject::Create("Game");
    ReadAndCreate(game, [&](tw::GameObject* g) {
      generator = g->AddComponent<LevelGenerator>();
      world = g->AddComponent<World>();
      tw::GameObject* top = tw::Prefab::Get("Prefabs/Top").Instantiate(g);
      top->SetName("BackTop");
      for (const char* name : {"BackgroundLayer", "MidLayer"}) {
        auto* layer = tw::GameObject::Create(name, g)->AddComponent<ParallaxLayer>();
        layer->SetCamera(rig);
        layer->SetParallax(name[0] == 'M' ? tw::Vec2{0, -0.55f} : tw::Vec2{0, -0.85f});
      }
      tw::GameObject::Create("Shortcuts", g)->AddComponent<ShortcutHat>();
      nlohmann::json j = {{"backgroundFab", "Prefabs/Background"},
                          {"lineType", "Prefabs/Line"},
                          {"height", 10},
                          {"camera", "/CameraRig"}};
      tw::LinkQueue links;
      world->ReadFields(tw::Fields(&j, "test", &links, g));
      links.Resolve();
    });
    generator->SetupFrom(table);
    world->SetRun(&run);
    Step();  // first frame: sizes, tiles, scenery, reset
  }

  /// Starts play with the player at `y` (level -1 from here on).
  void StartPlay(float y = 0) {
    run.level = -1;
    player->transform().SetPosition(tw::Vec3{0, y, 0});
    Step();
    world->OnTutorialEnded(y);
  }

  /// Breaks through one line: the level goes up and the world is told.
  void Break() {
    ++run.level;
    const bool newWorld = WorldManager::Instance()->UpdateCurrentWorld(run.level);
    world->OnBreakThrough(newWorld);
  }

  int LinesInUse() const {
    int n = 0;
    for (Line* l : world->Lines()) n += l->InUse() ? 1 : 0;
    return n;
  }

  tw::GameObject* game = nullptr;
  World* world = nullptr;
  LevelGenerator* generator = nullptr;
};

}  // namespace tidewell::testing
