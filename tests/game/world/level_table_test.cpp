// The level table: every level 0 to 99 has its names, a few rows checked, 75 distinct names.
#include "game/world/level_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using tidewell::LevelTable;
using Names = std::vector<std::string>;

TEST(LevelTableTest, OneEntryForEveryPlayableLevel) {
  const auto& t = LevelTable();
  // With the keys in ascending order, 100 different ones from 0 to 99 leave no gap, so the size
  // and the two ends together prove that no level is missing.
  ASSERT_EQ(t.size(), 100u);
  EXPECT_EQ(t.begin()->first, 0);
  EXPECT_EQ(t.rbegin()->first, 99);
  for (const auto& [level, names] : t) EXPECT_FALSE(names.empty()) << level;
}

TEST(LevelTableTest, RowsAsGiven) {
  const auto& t = LevelTable();
  // Rows are compared as whole vectors, so the order of the names counts as well as the names. The
  // selection includes the first and last levels, the change from world 1 to world 2 at 19 and 20,
  // and neighbours that repeat one name.
  const std::pair<int, Names> rows[] = {
      {0, {"Level_One"}},
      {3, {"Level_HelloJelly"}},
      {11, {"Level_EasySide", "Level_World1Wind", "Level_EasyStarters"}},
      {14, {"Level_EasyJellyShort", "Level_EasyStarters", "Level_ShortBlockMid"}},
      {18, {"Level_ShortBlockMid", "Level_EasyCycle", "Level_EasyJellyPatternSide"}},
      {19, {"Level_World1End"}},
      {20, {"Level_World2Welcome"}},
      {33, {"Level_MediumRight", "Level_MediumTight"}},
      {52, {"Level_IntermediumDuo"}},
      {53, {"Level_IntermediumDuo"}},
      {54, {"Level_IntermediumDuo"}},
      {63, {"Level_IntermediateDuo"}},
      {65, {"Level_IntermediateDuo"}},
      {69, {"Level_IntermediateAngle3", "Level_IntermediumStalkup"}},
      {75, {"Level_IntermediateAngle30Right"}},
      {85, {"Level_HardDuo"}},
      {92, {"Level_HardPuzzle"}},
      {94, {"Level_HardPuzzle", "Level_World5Draft"}},
      {99, {"Level_99"}},
  };
  for (const auto& [level, names] : rows) EXPECT_EQ(t.at(level), names) << level;
}

TEST(LevelTableTest, SeventyFiveDistinctNamesAllLevelTemplates) {
  std::set<std::string> distinct;
  for (const auto& [level, names] : LevelTable())
    for (const auto& n : names) {
      // Searching backwards from position 0 can only match at the very start, which makes this a
      // prefix test.
      EXPECT_EQ(n.rfind("Level_", 0), 0u) << n;
      // The set counts a shared name once; Level_EasyStarters, for example, stands in the rows of
      // both 11 and 14.
      distinct.insert(n);
    }
  EXPECT_EQ(distinct.size(), 75u);
  EXPECT_EQ(distinct.count(tidewell::EmptyLevelName), 0u);
}

}  // namespace
