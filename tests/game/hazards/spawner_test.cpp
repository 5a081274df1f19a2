// Spawners: the rarity, loop and version tests, the jelly turned into essence, the copy made under
// the switched-off spawner and set up after it, the deferred animation offset, reuse, and eggs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/content/link_queue.h"
#include "game/world/element_wind.h"
#include "game/world/enemy_bomb.h"
#include "game/world/level_data.h"
#include "game/world/spawner.h"
#include "game/world/spawner_egg.h"
#include "tests/game/hazards/hazard_scene.h"

namespace tidewell::testing {
namespace {

// Builds spawners from small JSON objects and calls Spawn with a level version, a roll, the
// new-game-plus flag and the essence flag. Spawn either returns the copy, a child of the spawner,
// and leaves the spawner switched on, or returns null and leaves it off. Calling it again, or
// calling Prepare first, shows that copies are reused and reset rather than built anew.
class SpawnerTest : public HazardScene {
 protected:
  Spawner* MakeSpawner(nlohmann::json fields, tw::GameObject* parent = nullptr, bool egg = false) {
    // Kept in the fixture because Fields is handed a pointer to the JSON, which then outlives this
    // call.
    fields_.push_back(std::move(fields));
    tw::GameObject* g = tw::GameObject::Create("Spawner", parent ? parent : root);
    // Switched off before the component is added, so the spawner is not active while its fields
    // are still unread.
    g->SetActive(false);
    Spawner* s = egg ? g->AddComponent<SpawnerEgg>() : g->AddComponent<Spawner>();
    s->ReadFields(tw::Fields(&fields_.back(), "test spawner"));
    return s;
  }
  std::vector<nlohmann::json> fields_;
};

// A plain spawner takes part when its rarity is at most the roll, a reversed one when its rarity
// is above it. At a roll of 50, rarity 50 spawns plain but not reversed, and 51 plain does not.
// Level version 0 fits any version and another value only itself. All the tests must agree for a
// copy to be made.
TEST_F(SpawnerTest, RarityLoopAndVersionDecideTogether) {
  struct Case {
    int rarity;
    bool reverse;
    int levelVersion;
    bool ngpOnly;
    int version, roll;
    bool ngp, spawns;
  };
  // clang-format off
  const Case cases[] = {
      {0, false, 0, false, 1, 0, false, true},    {0, true, 0, false, 1, 100, false, false},
      {101, true, 0, false, 1, 100, false, true}, {101, false, 0, false, 1, 100, false, false},
      {50, false, 0, false, 1, 50, false, true},  {51, false, 0, false, 1, 50, false, false},
      {50, true, 0, false, 1, 49, false, true},   {50, true, 0, false, 1, 50, false, false},
      {0, false, 2, false, 2, 0, false, true},    {0, false, 2, false, 1, 0, false, false},
      {0, false, 0, false, 3, 0, false, true},    {0, false, 0, true, 1, 0, false, false},
      {0, false, 0, true, 1, 0, true, true},
  };
  // clang-format on
  tw::GameObject* level = Holder({2, 30}, false);
  for (const Case& c : cases) {
    Spawner* s = MakeSpawner({{"template", "Prefabs/Pickup_Essence"},
                              {"rarity", c.rarity},
                              {"reverseRarity", c.reverse},
                              {"levelVersion", c.levelVersion},
                              {"newGamePlusOnly", c.ngpOnly}},
                             level);
    s->transform().SetLocalPosition({1, -2, 0});
    tw::GameObject* made = s->Spawn(c.version, c.roll, c.ngp, false);
    EXPECT_EQ(made != nullptr, c.spawns)
        << "rarity " << c.rarity << " reverse " << c.reverse << " v" << c.levelVersion << " ngpOnly "
        << c.ngpOnly << " version " << c.version << " roll " << c.roll;
    // The spawner's own object follows the decision, so one that sits out hides whatever hangs
    // under it.
    EXPECT_EQ(s->gameObject().ActiveSelf(), c.spawns);
    if (made) {
      EXPECT_EQ(made->Parent(), &s->gameObject());
      // The level at (2, 30) plus the local (1, -2) gives (3, 28), so the copy sits exactly on its
      // spawner.
      EXPECT_EQ(made->transform().Position(), (tw::Vec3{3, 28, 0}));
    }
  }
}

TEST_F(SpawnerTest, JelliesBecomeTheEssenceTemplateForThatSpawnerOnly) {
  nlohmann::json data = {{"lpf_essenceFab", "Prefabs/Pickup_Essence"}};
  tw::GameObject* holder = tw::GameObject::Create("LevelData", root);
  // The essence template comes from this component, so it has to exist before a spawner is asked
  // to swap.
  holder->AddComponent<LevelData>()->ReadFields(tw::Fields(&data, "test"));
  Spawner* jelly = MakeSpawner({{"template", "Prefabs/Enemies/LPF_Enemy_Jelly"}});
  Spawner* bomb = MakeSpawner({{"template", "Prefabs/Enemies/Enemy_Bomb"}});
  EXPECT_EQ(jelly->Spawn(1, 0, false, true)->Name(), "Pickup_Essence");
  // The flag touches jellies only; a bomb spawned with it stays a bomb.
  EXPECT_EQ(bomb->Spawn(1, 0, false, true)->Name(), "Enemy_Bomb");
  // From then on, even without the flag.
  EXPECT_EQ(jelly->Template()->Name(), "Pickup_Essence");
  // A second spawner with the same template still makes a jelly, so the swap belongs to the
  // spawner and has not changed the shared template.
  Spawner* other = MakeSpawner({{"template", "Prefabs/Enemies/LPF_Enemy_Jelly"}});
  EXPECT_EQ(other->Spawn(1, 0, false, false)->Name(), "LPF_Enemy_Jelly");
}

TEST_F(SpawnerTest, TheCopysSetUpRunsAfterTheMirrorAndTheOffsetAfterTheFrame) {
  tw::GameObject* level = Holder({0, 0}, true);
  Spawner* s = MakeSpawner({{"template", "Prefabs/Currents/Current_Wind"}, {"animationOffset", 0.5}}, level);
  // This animator sits on the spawner itself and not on the copy.
  auto* animator = s->gameObject().AddComponent<tw::Animator>();
  animator->SetController(
      tw::AnimatorController::ForClip(tw::AnimationClip::Load("Animations/Path_Jelly_Sway")));
  tw::GameObject* wind = s->Spawn(1, 0, false, false);
  ASSERT_NE(wind, nullptr);
  // Mirroring is read during set-up, so -1 shows that the copy already hung under the mirrored
  // level when its set-up ran.
  EXPECT_EQ(wind->GetComponent<ElementWind>()->Direction(), -1);
  // Right after Spawn the clip is still at its start. The offset of 0.5 shows only once a frame
  // has run, so code that reads the animation in between sees the time without it.
  EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.0f, 1e-4f);
  Step(1);
  EXPECT_NEAR(animator->CurrentState(0).normalizedTime, 0.5f, 0.01f);
}

TEST_F(SpawnerTest, ASpawnerUsedAgainResetsItsCopyInsteadOfBuildingANewOne) {
  Spawner* s = MakeSpawner({{"template", "Prefabs/Enemies/Enemy_Bomb"}});
  tw::GameObject* first = s->Spawn(1, 0, false, false);
  // Relative to the copy's world position, so the player is one unit above the bomb wherever the
  // spawner stands.
  PlaceSquid(first->transform().Position().xy() + tw::Vec2{0, 1});
  Step(2);
  EnemyBomb* bomb = first->GetComponent<EnemyBomb>();
  ASSERT_EQ(bomb->GetState(), EnemyBomb::State::Triggered);
  // Half a second of flight gives the bomb a speed and a distance to lose; without it the checks
  // on the reset would prove little.
  StepSeconds(0.5f);
  // Moved away before the second Spawn, so the reset bomb has no player near to wake it again.
  PlaceSquid({-30, 0});
  EXPECT_EQ(s->Spawn(1, 0, false, false), first);
  EXPECT_EQ(bomb->GetState(), EnemyBomb::State::Start);
  EXPECT_EQ(bomb->Speed(), 0.0f);
  // The bomb has flown off by itself, so a reset has to put it back on the spawner as well as
  // clear its state.
  EXPECT_EQ(first->transform().LocalPosition(), (tw::Vec3{0, 0, 0}));
  // A pass in which it does not take part hides its copy with it.
  EXPECT_EQ(s->Spawn(1, 0, false, false), first);
  Spawner* rare = MakeSpawner({{"template", "Prefabs/Enemies/Enemy_Bomb"}, {"rarity", 101}});
  // A plain rarity of 101 is above even a roll of 100, so this spawner stays out and is switched
  // off.
  EXPECT_EQ(rare->Spawn(1, 100, false, false), nullptr);
  EXPECT_FALSE(rare->gameObject().ActiveSelf());
}

TEST_F(SpawnerTest, PreparedCopiesAreShownAsFreshOnesAndNothingIsBuiltLater) {
  nlohmann::json data = {{"lpf_essenceFab", "Prefabs/Pickup_Essence"}};
  tw::GameObject* holder = tw::GameObject::Create("LevelData", root);
  holder->AddComponent<LevelData>()->ReadFields(tw::Fields(&data, "test"));
  tw::GameObject* level = Holder({0, 0}, true);
  Spawner* jelly = MakeSpawner({{"template", "Prefabs/Enemies/LPF_Enemy_Jelly"}}, level);
  Spawner* wind =
      MakeSpawner({{"template", "Prefabs/Currents/Current_Wind"}, {"newGamePlusOnly", true}}, level);
  jelly->gameObject().SetActive(true);  // a level copy built switched off leaves its spawners on
  jelly->Prepare();
  wind->Prepare();
  // Made, but off, and nothing of them set up yet.
  EXPECT_FALSE(jelly->gameObject().ActiveSelf());
  // The jelly's spawner holds two copies, the jelly and its essence, because either may be asked
  // for later. The wind needs one, and it is made although its spawner takes part only in new game
  // plus.
  EXPECT_EQ(jelly->gameObject().ChildCount(), 2u);
  EXPECT_EQ(wind->gameObject().ChildCount(), 1u);
  EXPECT_FALSE(wind->gameObject().Child(0)->ActiveInHierarchy());
  // Read after both Prepare calls; a single component built by a later Spawn would raise it and
  // fail the last check.
  const uint64_t made = tw::Runtime::Current().ComponentsMade();

  // A later loop and the jelly turned into essence: the prepared copies, set up as fresh ones are
  // (the wind after the mirror), and no component built.
  tw::GameObject* current = wind->Spawn(1, 0, true, false);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current, wind->gameObject().Child(0));
  // A prepared copy whose set-up had run without regard to the mirrored level would not give -1.
  EXPECT_EQ(current->GetComponent<ElementWind>()->Direction(), -1);
  tw::GameObject* essence = jelly->Spawn(1, 0, false, true);
  ASSERT_NE(essence, nullptr);
  EXPECT_EQ(essence->Name(), "Pickup_Essence");
  // Without the flag the same spawner goes back to its jelly copy and switches the essence off, so
  // only one of the two shows at a time.
  tw::GameObject* jellyCopy = jelly->Spawn(1, 0, false, false);
  ASSERT_NE(jellyCopy, nullptr);
  EXPECT_EQ(jellyCopy->Name(), "LPF_Enemy_Jelly");
  EXPECT_FALSE(essence->ActiveSelf());
  EXPECT_EQ(jelly->gameObject().ChildCount(), 2u);
  EXPECT_EQ(tw::Runtime::Current().ComponentsMade(), made);
}

TEST_F(SpawnerTest, AnEggOfNoKnownIdOrBeforeItsMissionNeverSpawns) {
  for (const char* id : {"world3", "World2_Eel", "nobody", ""}) {
    Spawner* s = MakeSpawner({{"template", "Prefabs/PlayerEgg"}, {"itemId", id}}, nullptr, true);
    // A roll of 100 and new game plus are the most generous arguments for a plain spawner, so the
    // refusal comes from the egg's id and not from the tests all spawners share.
    EXPECT_EQ(s->Spawn(1, 100, true, false), nullptr) << id;
    EXPECT_FALSE(s->gameObject().ActiveSelf()) << id;
  }
}

TEST_F(SpawnerTest, ASpawnerWithoutATemplateFailsNamingTheField) {
  nlohmann::json fields = {{"rarity", 3}};
  tw::GameObject* g = tw::GameObject::Create("Spawner", root);
  Spawner* s = g->AddComponent<Spawner>();
  try {
    // The error must come while the fields are read, before any Spawn. The second argument is the
    // name that the message has to repeat, so the level at fault can be found.
    s->ReadFields(tw::Fields(&fields, "Levels/Level_Broken"));
    // Reached only when nothing was thrown; it records a failure and returns, so the catch below
    // does not take it for the expected error.
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Levels/Level_Broken"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("template"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tidewell::testing
