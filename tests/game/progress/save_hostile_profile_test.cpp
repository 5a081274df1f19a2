// A profile from a file the game did not write as it stands: a lone backup, values no run can make.
#include <gtest/gtest.h>

#include "tests/game/progress/save_profile_fixture.h"

namespace tidewell::testing {
namespace {

using Register = GameManager::Register;

// The trace is 777 from the lone backup, 780 saved to a new file, then 777 again once that file is
// removed. With no main file present, the save had nothing to turn into a backup and had to leave
// the good one alone.
TEST_F(SaveProfileTest, AMissingFileWithAGoodBackupLoadsTheBackupAndTheNextSaveKeepsIt) {
  WriteSaveFile([](tw::TagWriter& w) { w.Write(Id("essence"), 777); });
  std::filesystem::rename(SaveFile(), folder_ / "tidewell.sav.bak");
  Start();
  EXPECT_EQ(Profile().Essence(), 777);
  EXPECT_TRUE(Save().LoadReport().loadedBackup);
  Profile().AddToEssence(3);
  ASSERT_TRUE(Save().FullSave().Ok());
  // Both files exist now, and 780 shows that the main file wins over an intact backup.
  Restart();
  EXPECT_EQ(Profile().Essence(), 780);
  std::filesystem::remove(SaveFile());
  Restart();
  EXPECT_EQ(Profile().Essence(), 777) << "the backup was left as it was";
}

// Negative numbers go to 0, down to the smallest 32-bit value, and 2000000000 comes down to
// 9999999. Values already in range, such as 40, stay as they are.
TEST_F(SaveProfileTest, ValuesNoRunCanMakeAreClampedOnLoadAndNoted) {
  WriteSaveFile([](tw::TagWriter& w) {
    w.Write(Id("essence"), -50);
    w.Write(Id("high_score_level"), -3);
    w.Write(Id("high_score_points"), std::numeric_limits<std::int32_t>::min());
    w.Write(Id("heroines"),
            Register{{"World1_Starter", 9999999}, {"World2_A", -7}, {"World3_B", 2000000000}});
    w.Write(Id("shortcuts"), Register{{"world2", -1}, {"world3", 40}});
    w.Write(Id("current_heroine"), "World2_A");
  });
  const std::string before = SaveBytes();
  Start();
  EXPECT_EQ(Profile().Essence(), 0);
  EXPECT_EQ(Profile().HighScoreLevel(), 0);
  EXPECT_EQ(Profile().HighScorePoint(), 0);
  EXPECT_EQ(
      Profile().Heroines(),
      (Register{
          {"World1_Pearl", 9999999}, {"World1_Starter", 9999999}, {"World2_A", 0}, {"World3_B", 9999999}}));
  EXPECT_EQ(Profile().Shortcuts(), (Register{{"world2", 0}, {"world3", 40}}));
  EXPECT_EQ(Profile().CurrentHeroine(), "World2_A") << "the rest of the file loads as it is";
  // A tag is noted once however many of its entries changed: heroines had two. The order is the
  // fixed one of the load, not the one in which the file was written.
  EXPECT_EQ(Profile().ClampedOnLoad(), (std::vector<std::string>{"high_score_level", "high_score_points",
                                                                 "essence", "heroines", "shortcuts"}));
  EXPECT_EQ(SaveBytes(), before) << "loading does not write";
}

// Both ends of the range, 0 and 9999999, count as valid. The extra heroine that loading adds is
// not noted as a clamp either.
TEST_F(SaveProfileTest, AProfileInRangeNotesNothing) {
  WriteSaveFile([](tw::TagWriter& w) {
    w.Write(Id("essence"), 0);
    w.Write(Id("heroines"), Register{{"World1_Starter", 9999999}, {"World2_A", 0}});
  });
  Start();
  EXPECT_TRUE(Profile().ClampedOnLoad().empty());
}

}  // namespace
}  // namespace tidewell::testing
