// Level and world numbering across loops, and which look is current.
#include <gtest/gtest.h>

#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/flow/game_host.h"
#include "game/world/world_manager.h"
#include "tests/support/test_host.h"

namespace {

using tidewell::ColorType;
using tidewell::WorldManager;

// Checks how levels map to worlds and loops, and when the current look changes, on the manager
// that exists after a test host has booted. The numbering tests are tables picked around the
// edges: a world spans 20 levels, five worlds fill levels 0 to 99, and the levels below 0 belong
// to world 1. The current look is state inside the manager, so in the later tests the order of the
// UpdateCurrentWorld calls matters.
class WorldManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host->Boot("PreGame");
    wm = WorldManager::Instance();
    ASSERT_NE(wm, nullptr);
  }
  tidewell::testing::TestHost host;
  WorldManager* wm = nullptr;
};

TEST_F(WorldManagerTest, WorldNumbers) {
  const std::pair<int, int> cases[] = {{-2, 1}, {-1, 1}, {0, 1},  {19, 1}, {20, 2},  {39, 2},
                                       {40, 3}, {79, 4}, {80, 5}, {99, 5}, {100, 1}, {150, 1}};
  for (auto [level, world] : cases) EXPECT_EQ(wm->GetWorldNumber(level), world) << level;
  // Each finished loop adds five worlds: level 100 counts as world 1 and becomes 6, level 85 is
  // world 5 and becomes 10.
  EXPECT_EQ(wm->GetWorldNumberWithNewGamePlus(100, 1), 6);
  EXPECT_EQ(wm->GetWorldNumberWithNewGamePlus(85, 1), 10);
  EXPECT_EQ(wm->GetWorldNumberWithNewGamePlus(0, 0), 1);
  EXPECT_EQ(wm->GetNumberOfWorlds(), 5);
}

TEST_F(WorldManagerTest, LevelNumbersAcrossLoops) {
  // Levels -2 and 100 both count as the one before a loop's level 0: 100 - 1 = 99 after one loop,
  // 200 - 1 = 199 after two. Other levels add 100 per loop, so 37 becomes 237.
  const struct {
    int level, ngp, expected;
  } cases[] = {{5, 0, 5}, {-2, 0, -1}, {100, 1, 99}, {-2, 1, 99}, {0, 1, 100}, {37, 2, 237}, {100, 2, 199}};
  for (const auto& c : cases) EXPECT_EQ(wm->GetLevelNumberWithNewGamePlus(c.level, c.ngp), c.expected);
}

TEST_F(WorldManagerTest, LevelsToNextWorldAndFirstLevels) {
  // The count runs to the next multiple of 20, so 85 has 15 to go. Level -2 has 22, because it
  // already belongs to world 1, and at 100 nothing is left.
  const std::pair<int, int> toNext[] = {{-2, 22}, {0, 20},  {19, 1}, {20, 20}, {79, 1},
                                        {80, 20}, {85, 15}, {99, 1}, {100, 0}};
  for (auto [level, n] : toNext) EXPECT_EQ(wm->LevelsToNextWorld(level), n) << level;
  for (int l : {-2, 20, 40, 60, 80, 100}) EXPECT_TRUE(wm->IsFirstLevelInWorld(l)) << l;
  // World 1 starts at -2, so 0 is not a first level although it is a multiple of 20.
  for (int l : {-1, 0, 19, 99}) EXPECT_FALSE(wm->IsFirstLevelInWorld(l)) << l;
  EXPECT_EQ(wm->GetFirstLevelNrInWorld(1), -2);
  EXPECT_EQ(wm->GetFirstLevelNrInWorld(5), 80);
  EXPECT_EQ(wm->GetFirstLevelNrInWorld(6), 0);
  EXPECT_TRUE(wm->AboveLastWorldStart(81));
  EXPECT_FALSE(wm->AboveLastWorldStart(80));
}

TEST_F(WorldManagerTest, CurrentLookChangesOnlyAtWorldStartsAndSurfaceKeepsWorldFive) {
  EXPECT_FALSE(wm->UpdateCurrentWorld(19));
  EXPECT_TRUE(wm->UpdateCurrentWorld(20));
  EXPECT_FALSE(wm->UpdateCurrentWorld(21));
  wm->UpdateCurrentWorld(99);
  // The world number of level 100 is 1, yet the look has to stay with world 5 there and goes back
  // only at -2.
  EXPECT_FALSE(wm->UpdateCurrentWorld(100));
  EXPECT_EQ(wm->CurrentWorld(), &wm->World(5));
  EXPECT_TRUE(wm->UpdateCurrentWorld(-2));
  EXPECT_EQ(wm->CurrentWorld(), &wm->World(1));
}

TEST_F(WorldManagerTest, ColoursByKindAndFiveDistinctLooks) {
  for (int level : {0, 20, 40, 60, 80}) {
    wm->UpdateCurrentWorld(level);
    // Bright is plain white in all five worlds; the world's own bright colour comes from Back.
    EXPECT_EQ(wm->GetCurrentColor(ColorType::Bright), tw::Color(1, 1, 1, 1));
    EXPECT_EQ(wm->GetCurrentColor(ColorType::Back), wm->GetCurrentBrightColor());
    EXPECT_EQ(wm->GetCurrentColor(ColorType::Highlight), wm->GetCurrentHighlightColor());
  }
  for (int a = 1; a <= 5; ++a)
    for (int b = a + 1; b <= 5; ++b) EXPECT_NE(wm->World(a).highlightColor, wm->World(b).highlightColor);
  EXPECT_EQ(wm->GetAllSceneryType().size(), 5u);
}

TEST_F(WorldManagerTest, ALaterDuplicateDestroysItselfAndTheFirstKeepsItsWorld) {
  // Level 40 sets the look to world 3, so a fall back to world 1 caused by the second manager
  // would show.
  wm->UpdateCurrentWorld(40);
  tw::GameObject::Create("Second")->AddComponent<WorldManager>();
  host->Step();
  EXPECT_EQ(WorldManager::Instance(), wm);
  EXPECT_EQ(wm->CurrentWorld(), &wm->World(3));
}

}  // namespace
