// Level: play-area sizes by the player's best level, mirroring, activation of spawners, removal.
#include "game/world/level.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/world/level_spawner.h"
#include "game/world/world_manager.h"
#include "tests/support/temp_dir.h"

namespace {

using tidewell::Level;

// Records what the level asks of it and spawns a plain child object when asked.
class FakeSpawner : public tidewell::LevelSpawner {
 public:
  // The version this spawner reports to the level; the highest one among a level's spawners sets
  // how many versions it can pick from.
  int version = 0;
  struct Call {
    int version, rarity;
    bool newGamePlus, jellys;
  };
  std::vector<Call> calls;
  bool spawn = true;
  int GetLevelVersion() const override { return version; }
  // The level switches its spawners off when it is created, so the fake turns its own object on
  // before adding the child; under an inactive parent the child would not be active in the scene.
  // Arguments are recorded first, so every request is counted.
  tw::GameObject* Spawn(int v, int rarity, bool ngp, bool jellys) override {
    calls.push_back({v, rarity, ngp, jellys});
    if (!spawn) return nullptr;
    gameObject().SetActive(true);
    return tw::GameObject::Create("Spawned", &gameObject());
  }
};

// A test names only what it cares about. An empty field object leaves the level with its defaults,
// and an empty version list gives a level without spawners.
struct LevelSpec {
  nlohmann::json fields = nlohmann::json::object();
  float playHalf = 2;
  float tutorialHalf = 0;  // 0: no such marker
  float world2Half = 0;
  std::vector<int> spawnerVersions;
};

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::RegisterRenderComponents();
    tw::Random::Seed(11);
  }

  tw::GameObject* Marker(tw::GameObject* parent, const char* name, float half) {
    auto* g = tw::GameObject::Create(name, parent);
    // The marker's size lies in its scale: a half height of 2 becomes a y scale of 4.
    g->transform().SetLocalScale({9, 2 * half, 1});
    g->AddComponent<tw::SpriteRenderer>()->SetSprite(&tw::Sprite::Get("line_playarea"));
    return g;
  }

  // Built in one batch so that the level is created, as from a template, with its fields read.
  Level* Make(const LevelSpec& spec, std::vector<FakeSpawner*>* spawnersOut = nullptr) {
    rt.BeginBatch();
    auto* root = tw::GameObject::Create("Level_Test");
    Marker(root, "PlayArea", spec.playHalf);
    if (spec.tutorialHalf > 0) Marker(root, "TutorialPlayArea", spec.tutorialHalf);
    if (spec.world2Half > 0) Marker(root, "World2PlayArea", spec.world2Half);
    // The spawners sit one step below the level, under a common parent, so the level has to search
    // deeper than its direct children.
    auto* spawners = tw::GameObject::Create("Spawners", root);
    for (int v : spec.spawnerVersions) {
      auto* s = tw::GameObject::Create("Spawner", spawners)->AddComponent<FakeSpawner>();
      s->version = v;
      // The pointers come out in the order of the versions given, which lets tests address one
      // spawner by index. The level's object owns them.
      if (spawnersOut) spawnersOut->push_back(s);
    }
    auto* level = root->AddComponent<Level>();
    level->ReadFields(tw::Fields(&spec.fields, "test"));
    rt.EndBatch();
    return level;
  }

  /// The profile services, with a best level record of `best`.
  void Profile(int best) {
    // The data folder is set before the save manager exists, so that the profile is kept in this
    // test's own temporary folder.
    tidewell::SaveGameManager::SetDataFolder(dir.Path());
    auto* services = tw::GameObject::Create("Services");
    services->AddComponent<tidewell::SaveGameManager>();
    services->AddComponent<tidewell::WorldManager>();
    services->AddComponent<tidewell::GameManager>();
    rt.Frame(1.0f / 60);
    // Registering a score at one level gives a record one higher, hence the minus one: best 20
    // registers 19. For 0 nothing is registered and the player stays new.
    if (best > 0) tidewell::GameManager::Instance()->RegisterScore(best - 1, 0, 1);
    ASSERT_EQ(tidewell::GameManager::Instance()->HighScoreLevel(), best);
  }

  tidewell::testing::TempDir dir;
  tw::Runtime rt;
};

TEST_F(LevelTest, PlayAreaHalfHeightsFollowTheBestLevel) {
  const struct {
    int best;
    float actual, full;
  } cases[] = {{0, 3.5f, 4}, {3, 3.5f, 4}, {5, 3.5f, 4}, {6, 3, 4},
               {10, 3, 4},   {19, 3, 4},   {20, 2, 4},   {25, 2, 4}};
  for (const auto& c : cases) {
    rt.DestroyAll();
    Profile(c.best);
    Level* level = Make({.playHalf = 2, .tutorialHalf = 4});
    // The limits lie between 5 and 6 and between 19 and 20. The actual height shrinks from 3.5 to
    // 3 and then to the plain area's 2, while the full height stays at the larger marker's 4.
    EXPECT_NEAR(level->ActualHalfHeightPlayArea(), c.actual, 1e-4f) << c.best;
    EXPECT_NEAR(level->FullHalfHeightPlayArea(), c.full, 1e-4f) << c.best;
    EXPECT_FALSE(level->gameObject().FindChild("PlayArea")->ActiveSelf());
    EXPECT_FALSE(level->gameObject().FindChild("TutorialPlayArea")->ActiveSelf());
  }
}

TEST_F(LevelTest, WorldTwoPlayAreaGivesItsRoomUntilWorldThreeWasReached) {
  const struct {
    int best;
    float actual, full;
  } cases[] = {{10, 5, 5}, {39, 5, 5}, {40, 2, 5}, {70, 2, 5}};
  for (const auto& c : cases) {
    rt.DestroyAll();
    Profile(c.best);
    Level* level = Make({.playHalf = 2, .world2Half = 5});
    // The limit lies between 39 and 40: up to there the larger marker gives both heights, and
    // afterwards it counts only for the full one.
    EXPECT_NEAR(level->ActualHalfHeightPlayArea(), c.actual, 1e-4f) << c.best;
    EXPECT_NEAR(level->FullHalfHeightPlayArea(), c.full, 1e-4f) << c.best;
    EXPECT_FALSE(level->gameObject().FindChild("World2PlayArea")->ActiveSelf());
  }
}

TEST_F(LevelTest, WithoutAProfileThePlayerCountsAsNew) {
  // No managers exist here, so the level has to cope without them; the result is the same 3.5 as
  // for a best level of 0.
  Level* level = Make({.playHalf = 2, .tutorialHalf = 4});
  EXPECT_NEAR(level->ActualHalfHeightPlayArea(), 3.5f, 1e-4f);
  Level* plain = Make({.playHalf = 2.5f});
  EXPECT_NEAR(plain->ActualHalfHeightPlayArea(), 2.5f, 1e-4f);
  EXPECT_NEAR(plain->FullHalfHeightPlayArea(), 2.5f, 1e-4f);
}

TEST_F(LevelTest, MirroringNegatesAngleAndOffsetButNotTheHoleScale) {
  LevelSpec spec;
  // Both ends of each range are equal, so the random values are exact and only the sign can vary.
  spec.fields = {{"lineAngle", {10, 10}}, {"linePositionX", {2, 2}}, {"lineHoleScale", {1.5, 1.5}}};
  int mirrored = 0;
  const int n = 400;
  for (int i = 0; i < n; ++i) {
    Level* level = Make(spec);
    const float sign = static_cast<float>(level->XScale());
    EXPECT_EQ(level->transform().LocalScale().x, sign);
    EXPECT_FLOAT_EQ(level->GetRandomLineAngle(), 10 * sign);
    EXPECT_FLOAT_EQ(level->GetRandomLinePosition(), 2 * sign);
    EXPECT_FLOAT_EQ(level->GetRandomLineHoleScale(), 1.5f);
    mirrored += level->XScale() == -1;
  }
  // With an even chance the standard deviation over 400 levels is 10, so 60 leaves ample room for
  // luck.
  EXPECT_NEAR(mirrored, n / 2, 60);

  spec.fields["canBeMirrored"] = false;
  for (int i = 0; i < 100; ++i) {
    Level* level = Make(spec);
    EXPECT_EQ(level->XScale(), 1);
    EXPECT_FLOAT_EQ(level->GetRandomLineAngle(), 10);
  }
}

TEST_F(LevelTest, RandomLineValuesStayInTheirRanges) {
  LevelSpec spec;
  spec.fields = {{"canBeMirrored", false},
                 {"lineAngle", {-5, 15}},
                 {"linePositionX", {-1, 2}},
                 {"lineHoleScale", {0.8, 1.2}}};
  Level* level = Make(spec);
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(level->LineAngle().IsInside(level->GetRandomLineAngle()));
    EXPECT_TRUE(level->LinePositionX().IsInside(level->GetRandomLinePosition()));
    EXPECT_TRUE(level->LineHoleScale().IsInside(level->GetRandomLineHoleScale()));
  }
  // A level without any fields is mirrorable, does not spawn early and has a hole scale of exactly
  // 1.
  Level* defaults = Make({});
  EXPECT_TRUE(defaults->CanBeMirrored());
  EXPECT_FALSE(defaults->SpawnEarly());
  EXPECT_FLOAT_EQ(defaults->GetRandomLineHoleScale(), 1);
}

TEST_F(LevelTest, SpawnersAreSwitchedOffAndAllTakePartInVersionOne) {
  std::vector<FakeSpawner*> spawners;
  Level* level = Make({.spawnerVersions = {0, 0, 0}}, &spawners);
  EXPECT_EQ(level->MaxVersion(), 0);
  for (auto* s : spawners) EXPECT_FALSE(s->gameObject().ActiveSelf());
  // The level is switched off first to show that activation turns it on again.
  level->gameObject().SetActive(false);
  level->SetLevelNr(4);
  level->Activate(0);
  EXPECT_TRUE(level->gameObject().ActiveSelf());
  ASSERT_EQ(level->ActiveEnemies().size(), 3u);
  const int rarity = spawners[0]->calls.at(0).rarity;
  for (auto* s : spawners) {
    ASSERT_EQ(s->calls.size(), 1u);
    // All spawners report version 0, yet they are asked for version 1: the pick never goes below
    // 1, even when the highest version is 0.
    EXPECT_EQ(s->calls[0].version, 1);
    EXPECT_EQ(s->calls[0].rarity, rarity);  // one roll for the whole level
    EXPECT_FALSE(s->calls[0].newGamePlus);
  }
  EXPECT_GE(rarity, 0);
  EXPECT_LE(rarity, 100);
  // A nonzero argument marks new game plus for the spawners. The list still holds three entries
  // afterwards, not six, because each activation replaces the earlier ones.
  level->Activate(2);
  EXPECT_TRUE(spawners[2]->calls.back().newGamePlus);
  EXPECT_EQ(level->ActiveEnemies().size(), 3u);  // the list starts afresh
}

TEST_F(LevelTest, VersionIsPickedFromOneToTheHighestAndRarityCoversItsRange) {
  std::vector<FakeSpawner*> spawners;
  Level* level = Make({.spawnerVersions = {2, 0, 3}}, &spawners);
  EXPECT_EQ(level->MaxVersion(), 3);
  std::set<int> versions;
  // Both start values lie outside 0 to 100, so the first activation replaces them.
  int minRarity = 1000, maxRarity = -1;
  for (int i = 0; i < 600; ++i) {
    level->Activate(0);
    versions.insert(spawners[0]->calls.back().version);
    minRarity = std::min(minRarity, spawners[0]->calls.back().rarity);
    maxRarity = std::max(maxRarity, spawners[0]->calls.back().rarity);
  }
  EXPECT_EQ(versions, (std::set<int>{1, 2, 3}));
  // Both ends of the rarity range can be rolled, which makes 101 values. Over 600 activations,
  // missing a given end has a chance of about 0.3 percent, and the fixed seed keeps the outcome
  // the same on every run.
  EXPECT_EQ(minRarity, 0);
  EXPECT_EQ(maxRarity, 100);
}

TEST_F(LevelTest, JelliesTurnToEssenceRarelyAndNeverBeforeAWorldStart) {
  Profile(0);
  std::vector<FakeSpawner*> spawners;
  Level* level = Make({.spawnerVersions = {0}}, &spawners);
  auto count = [&](int levelNr) {
    level->SetLevelNr(levelNr);
    spawners[0]->calls.clear();
    int n = 0;
    for (int i = 0; i < 5000; ++i) {
      level->Activate(0);
      n += spawners[0]->calls.back().jellys;
    }
    return n;
  };
  const int ordinary = count(18);
  EXPECT_GT(ordinary, 50);  // about 2 in 100
  EXPECT_LT(ordinary, 160);
  // Levels 19, 59 and 99 are the last of their worlds. At 2 in 100, 5000 activations without a
  // single hit mean that the chance is switched off there, not merely small.
  EXPECT_EQ(count(19), 0);
  EXPECT_EQ(count(59), 0);
  EXPECT_EQ(count(99), 0);
}

class LevelRemovalTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    auto* camObj = tw::GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    cam = camObj->AddComponent<tw::Camera>();
    cam->SetOrthographicSize(5);
    cam->SetAspect(0.5f);  // view: x -2.5..2.5, y -5..5; grown by 3 on every side
    std::vector<FakeSpawner*> spawners;
    level = Make({.spawnerVersions = {0}}, &spawners);
    level->Activate(0);
    enemy = level->ActiveEnemies().at(0).Get();
    ASSERT_NE(enemy, nullptr);
    handle = &level->gameObject();
    // The reference turns false once the object is destroyed. A plain pointer could not show that,
    // so the removal checks go through it.
    ref = handle;
  }
  void Frame() { rt.Frame(1.0f / 60); }

  tw::Camera* cam = nullptr;
  Level* level = nullptr;
  tw::GameObject* enemy = nullptr;
  tw::GameObject* handle = nullptr;
  tw::Ref<tw::GameObject> ref;
};

TEST_F(LevelRemovalTest, APassedLevelStaysWhileASpawnedObjectIsNearTheView) {
  // The grown view reaches up to 5 + 3 = 8, so 7.9 is just inside and holds the level even after
  // it has been passed.
  enemy->transform().SetPosition(tw::Vec3{0, 7.9f, 0});
  Frame();
  EXPECT_TRUE(ref);  // not yet passed
  level->SetCanBeKilled(true);
  Frame();
  Frame();
  EXPECT_TRUE(ref);
  EXPECT_TRUE(enemy->ActiveSelf());
  enemy->transform().SetPosition(tw::Vec3{5.6f, 0, 0});  // beyond 2.5 + 3
  Frame();
  EXPECT_FALSE(ref);
}

TEST_F(LevelRemovalTest, ObjectsOutsideAreSwitchedOffAndSwitchedOffOnesDoNotHoldTheLevel) {
  std::vector<FakeSpawner*> spawners;
  Level* two = Make({.spawnerVersions = {0, 0}}, &spawners);
  two->Activate(0);
  tw::Ref<tw::GameObject> twoRef(&two->gameObject());
  tw::GameObject* outside = two->ActiveEnemies().at(0).Get();
  tw::GameObject* inside = two->ActiveEnemies().at(1).Get();
  // At y -9 this object is below the limit of -8 and gets switched off, while the one at (1, 1)
  // keeps both itself and the level alive.
  outside->transform().SetPosition(tw::Vec3{0, -9, 0});
  inside->transform().SetPosition(tw::Vec3{1, 1, 0});
  two->SetCanBeKilled(true);
  Frame();
  EXPECT_TRUE(twoRef);
  EXPECT_FALSE(outside->ActiveSelf());
  EXPECT_TRUE(inside->ActiveSelf());
  // Only active objects hold a level, so switching off the last one lets it go in the next frame,
  // although that object is still inside the view.
  inside->SetActive(false);  // collected, say
  Frame();
  EXPECT_FALSE(twoRef);
}

TEST_F(LevelRemovalTest, ALevelNeverActivatedGoesAtOnceWhenPassed) {
  Level* idle = Make({});
  // An inactive level must be removed too, so its removal cannot depend on its own object being
  // on. The fixture's level stays because it was never marked as passed.
  idle->gameObject().SetActive(false);
  tw::Ref<tw::GameObject> idleRef(&idle->gameObject());
  idle->SetCanBeKilled(true);
  Frame();
  EXPECT_FALSE(idleRef);
  EXPECT_TRUE(ref);
}

}  // namespace
