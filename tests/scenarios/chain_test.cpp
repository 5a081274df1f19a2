// The trailing chain in a real run: pickups join it, three equal pieces merge once settled, the
// chain is cashed over the surface and counted at game over.
#include "engine/content/prefab.h"
#include "engine/ui/text.h"
#include "game/player/player_essence.h"
#include "game/world/level_sweep.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

using S = PlayerEssence::State;

class ChainTest : public ScenarioTest {
 protected:
  // Empty levels: only the pickups a test puts down join the chain.
  void SetUp() override {
    quiet.level = &tw::Prefab::Get("Levels/Level_Empty");
    SetLevelSweep(&quiet);
  }
  void TearDown() override { SetLevelSweep(nullptr); }
  LevelSweep quiet;

  /// Puts an essence pickup `ahead` units in front of the creature.
  static void PutPickupAhead(const Squid& squid, float ahead) {
    const tw::Vec3 at = squid.transform().Position() + tw::Vec3{squid.transform().Up() * ahead, 0};
    tw::Prefab::Get("Prefabs/Pickup_Essence").Instantiate(at, 0);
  }
  /// Picks up `count` essences in a row, `gap` units apart, and steps until the last is taken.
  void PickUp(int count, float gap = 0.6f) {
    const size_t before = Chain().size() + static_cast<size_t>(count);
    const int taken = game().GetMissionCounter().TotalEssenceCollected() + count;
    for (int i = 1; i <= count; ++i) PutPickupAhead(squid(), gap * static_cast<float>(i));
    ASSERT_TRUE(StepUntil([&] { return game().GetMissionCounter().TotalEssenceCollected() == taken; }, 120));
    ASSERT_EQ(Chain().size(), before);
  }
  const std::vector<PlayerEssence*>& Chain() const { return squid().Essences(); }
  std::vector<S> States() const {
    std::vector<S> s;
    for (const PlayerEssence* e : Chain()) s.push_back(e->GetState());
    return s;
  }
  int ChainValue() const {
    int v = 0;
    for (const PlayerEssence* e : Chain()) v += e->GetValue();
    return v;
  }
};

TEST_F(ChainTest, ThreeOnesMergeIntoAThreeOnlyAfterEachHasSettled) {
  BootAndStart();
  PickUp(3);
  EXPECT_EQ(game().Points(), 3);
  PlayerEssence* newest = Chain().back();
  // The newest is still flowing into its place (0.7 s): nothing merges yet.
  StepSeconds(0.5f);
  EXPECT_EQ(States(), (std::vector<S>{S::One, S::One, S::One}));
  for (const PlayerEssence* e : Chain()) EXPECT_FALSE(e->CombineStarted());
  // Settled: the two farther ones slide into the newest, which takes the next value.
  ASSERT_TRUE(StepUntil([&] { return Chain().size() == 1; }, 60));
  EXPECT_EQ(Chain().front(), newest) << "the merged piece keeps its place nearest the creature";
  ASSERT_TRUE(StepUntil([&] { return newest->GetState() == S::Three; }, 30));
  EXPECT_EQ(ChainValue(), 3);
  EXPECT_EQ(game().Points(), 3);
  // It trails at its gap behind the creature along the swum path.
  StepSeconds(0.5f);
  const tw::Vec3 p = newest->transform().Position();
  EXPECT_NEAR(p.x, SquidPosition().x, 0.05f);
  EXPECT_NEAR(SquidPosition().y - p.y, PlayerEssence::followStdDistance, 0.05f);
}

TEST_F(ChainTest, InterleavedValuesNeverMerge) {
  BootAndStart();
  PickUp(3);
  Chain()[1]->SetState(S::Three);  // One, Three, One
  StepSeconds(2.0f);
  EXPECT_EQ(States(), (std::vector<S>{S::One, S::Three, S::One}));
  // Two more ones next to the last: now three ones lie together and merge; the Three stays.
  PickUp(2);
  StepSeconds(1.5f);
  EXPECT_EQ(States(), (std::vector<S>{S::One, S::Three, S::Three}));
  EXPECT_EQ(ChainValue(), 7);
}

TEST_F(ChainTest, TheChainIsCashedPieceByPieceOverTheSurface) {
  BootAndStart({.essence = 20});
  PickUp(4);
  StepSeconds(1.3f);
  ASSERT_EQ(States(), (std::vector<S>{S::Three, S::One}));
  PerfectUpTo(99);
  HoldStill(1.7f);
  ASSERT_EQ(ChainValue(), 4) << "the chain came along";
  Line* line = NextLine();
  PlaceUnder(*line, HoleMiddle(*line));
  ASSERT_TRUE(StepUntil([&] { return game().CurrentLevel() == 100; }, 30));
  const float surfaceY = squid().LastLineBrokenY();
  // Each piece goes as it crosses the surface line, and the balance grows by its whole value.
  ASSERT_TRUE(StepUntil([&] {
    for (const PlayerEssence* e : Chain()) EXPECT_LE(e->transform().Position().y, surfaceY + 0.2f);
    return Chain().empty();
  }));
  EXPECT_EQ(game().state(), Game::State::Ingame) << "all of it before the fall back in";
  ASSERT_TRUE(StepUntil([&] { return profile().Essence() == 24; }, 60));
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }));
  EXPECT_EQ(game().Points(), 4 + 1010);
  EXPECT_EQ(profile().Essence(), 24);
  EXPECT_TRUE(Chain().empty());
}

TEST_F(ChainTest, AtGameOverTheChainIsCountedIntoTheBalanceAndSaved) {
  BootAndStart({.essence = 20});
  PickUp(4);
  StepSeconds(1.3f);
  ASSERT_EQ(States(), (std::vector<S>{S::Three, S::One}));
  const tw::Animator* three = Chain().front()->gameObject().GetComponent<tw::Animator>();
  Line* line = NextLine();
  PlaceUnder(*line, Hole(*line)[0].x - 0.6f);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 30));
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), 20) << "saved before the count";

  // After 0.91 s the three divides; then one flight per unit of value.
  StepSeconds(0.85f);
  EXPECT_FALSE(three->CurrentState(0).IsName("player_essence_divide"));
  StepSeconds(0.1f);
  EXPECT_TRUE(three->CurrentState(0).IsName("player_essence_divide"));
  EXPECT_EQ(profile().Essence(), 20);
  ASSERT_TRUE(StepUntil([&] { return profile().Essence() == 24; }, 90));
  EXPECT_EQ(game().state(), Game::State::GameOver);

  // When the count is done the run is reset, and the counted balance is on disk.
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }, 120));
  EXPECT_TRUE(Chain().empty());
  EXPECT_EQ(profile().Essence(), 24);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), 24);
  // The counter on screen shows what the profile holds.
  EXPECT_EQ(tw::GameObject::Find("/UI/EssenceCounter")->GetComponent<tw::TextGraphic>()->GetText(), "24");
}

}  // namespace
}  // namespace tidewell::testing
