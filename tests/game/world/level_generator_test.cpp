// The generator: which levels have templates, the pick per level, the empty level, failed loads.
#include "game/world/level_generator.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/flow/game_components.h"
#include "game/world/level_table.h"
#include "game/world/register_line_level.h"

namespace {

using tidewell::LevelGenerator;

class LevelGeneratorTest : public ::testing::Test {
 protected:
  // The components are registered before the generator is created, because adding it is enough to
  // load the templates: the tests ask for levels without any further setup call. The fixed seed
  // makes the random picks repeatable.
  void SetUp() override {
    tidewell::RegisterGameComponents();
    tidewell::RegisterLineAndLevelComponents();
    tw::Random::Seed(7);
    gen = tw::GameObject::Create("Game")->AddComponent<LevelGenerator>();
  }
  tw::Runtime rt;
  LevelGenerator* gen = nullptr;
};

// The two queries have to agree: where no levels exist, the pick returns null rather than falling
// back to the empty level.
TEST_F(LevelGeneratorTest, HasLevelsOnlyForZeroToNinetyNine) {
  const std::pair<int, bool> cases[] = {{-2, false}, {-1, false}, {0, true},
                                        {50, true},  {99, true},  {100, false}};
  for (auto [level, has] : cases) {
    EXPECT_EQ(gen->HasLevels(level), has) << level;
    EXPECT_EQ(gen->GetLevel(level) != nullptr, has) << level;
  }
}

TEST_F(LevelGeneratorTest, EveryNamedTemplateAndTheEmptyOneAreLoaded) {
  const auto& loaded = gen->LoadedLevels();
  // These are the 75 distinct names of the level table plus the empty level, which the table does
  // not list.
  EXPECT_EQ(loaded.size(), 76u);
  for (const auto& [name, prefab] : loaded) {
    ASSERT_NE(prefab, nullptr) << name;
    EXPECT_EQ(prefab->Path(), "Levels/" + name);
  }
  ASSERT_NE(gen->GetEmptyLevel(), nullptr);
  EXPECT_EQ(gen->GetEmptyLevel()->Path(), "Levels/Level_Empty");
}

TEST_F(LevelGeneratorTest, PickIsUniformAmongTheLevelsNames) {
  std::map<std::string, int> counts;
  const int n = 3000;
  for (int i = 0; i < n; ++i) ++counts[gen->GetLevel(11)->Path()];
  ASSERT_EQ(counts.size(), 3u);
  for (const char* name : {"Levels/Level_EasySide", "Levels/Level_World1Wind", "Levels/Level_EasyStarters"}) {
    // Each of the three names is expected about 1000 times in 3000 picks. The allowed 120 is more
    // than four standard deviations (about 26 each), so only a real bias should fail.
    EXPECT_NEAR(counts[name], n / 3, 120) << name;
  }
  for (int level : {52, 53, 54})
    for (int i = 0; i < 50; ++i) EXPECT_EQ(gen->GetLevel(level)->Path(), "Levels/Level_IntermediumDuo");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(gen->GetLevel(0)->Path(), "Levels/Level_One");
}

TEST_F(LevelGeneratorTest, EachLevelPicksOnlyFromItsOwnRow) {
  for (const auto& [level, names] : tidewell::LevelTable()) {
    for (int i = 0; i < 12; ++i) {
      const std::string path = gen->GetLevel(level)->Path();
      bool found = false;
      for (const auto& n : names) found |= path == "Levels/" + n;
      EXPECT_TRUE(found) << level << " picked " << path;
    }
  }
}

TEST_F(LevelGeneratorTest, AnEntryCoversTheLevelsUpToTheNextKey) {
  // A sparse table shows the lookup: the entry with the highest key not above the level is used,
  // so 97 still takes the row of 5, and 99 takes the row of 98. The last entry does not reach past
  // 99.
  gen->SetupFrom({{0, {"Level_One"}}, {5, {"Level_Two"}}, {98, {"Level_99"}}});
  for (int l = 0; l < 5; ++l) EXPECT_EQ(gen->GetLevel(l)->Path(), "Levels/Level_One") << l;
  for (int l = 5; l < 98; ++l) EXPECT_EQ(gen->GetLevel(l)->Path(), "Levels/Level_Two") << l;
  EXPECT_EQ(gen->GetLevel(99)->Path(), "Levels/Level_99");
  EXPECT_FALSE(gen->HasLevels(100));
}

TEST_F(LevelGeneratorTest, ATemplateThatFailsToLoadIsPickedAsNone) {
  gen->SetupFrom({{0, {"Level_DoesNotExist"}}, {1, {"Level_One", "Level_DoesNotExist"}}});
  // Having levels depends on the table's entry alone, not on whether its templates loaded, so
  // callers must still expect null from the pick.
  EXPECT_TRUE(gen->HasLevels(0));
  EXPECT_EQ(gen->GetLevel(0), nullptr);
  int none = 0;
  for (int i = 0; i < 200; ++i) none += gen->GetLevel(1) == nullptr;
  // The failed template keeps its place in the draw, so about half of the 200 picks are null.
  // Dropping it from the row would give 0.
  EXPECT_GT(none, 50);
  EXPECT_LT(none, 150);
  EXPECT_NE(gen->GetEmptyLevel(), nullptr);
}

}  // namespace
