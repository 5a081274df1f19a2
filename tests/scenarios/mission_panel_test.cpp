// The mission panel after a run: the count up, the three endings (stand, fail, complete with its
// payout) and the one hand-back to the pre-game per pass.
#include "engine/ui/text.h"
#include "game/ui/ui_missions.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

class MissionPanelTest : public ScenarioTest {
 protected:
  static UiMissions& Panel() {
    return *tw::GameObject::Find("/UI/Main/MissionsAnimator/Missions")->GetComponent<UiMissions>();
  }
  static std::string Shown(const char* path) {
    tw::GameObject* g =
        tw::GameObject::Find(std::string("/UI/Main/MissionsAnimator/Missions/Content/") + path);
    return g ? std::string(g->GetComponent<tw::TextGraphic>()->GetText()) : "";
  }

  /// Plays a run of `perfects` perfect breaks, dies on the next line and steps until the panel
  /// starts counting (its value moves) or the pass ends.
  void RunAndDie(int perfects) {
    StartRun();
    PerfectUpTo(perfects - 1);
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    PlaceUnder(*line, Hole(*line)[0].x - 0.5f);
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }));
  }
  /// Frames until the panel's shown value first changes from `from`; -1 when it never did.
  int FramesUntilCountMoves(std::int32_t from) {
    for (int i = 0; i < Patience; ++i) {
      Step();
      if (Panel().CurrentScore() != from) return i;
    }
    return -1;
  }
  bool BackInPreGame() { return game().state() == Game::State::PreGame && game().InputAllowed(); }
};

TEST_F(MissionPanelTest, ASingleRunMissionMissedCountsUpThenFailsToZero) {
  Store({.bestLevel = 10, .missionIndex = 8});  // "Score 150 in one run"
  Boot();
  EXPECT_EQ(Shown("Back/Mission/MissionNumber"), "MISSSION 9/100");
  EXPECT_EQ(Shown("Bar/Progress"), "0/150");
  RunAndDie(9);  // 90 points
  ASSERT_GE(FramesUntilCountMoves(0), 0);
  const int counted = [&] {
    for (int i = 1; i < Patience; ++i) {
      Step();
      if (Panel().CurrentScore() == 90) return i;
    }
    return -1;
  }();
  EXPECT_FLOAT_EQ(Panel().LastCountSeconds(), 0.4f);
  EXPECT_LE(counted, 24 + 1) << "the count takes 0.4 s";
  EXPECT_EQ(Shown("Bar/Progress"), "90/150");
  EXPECT_EQ(Shown("Bar/Mask/Progress"), "90/150");
  ASSERT_TRUE(StepUntil([&] { return Panel().InState(UiMissions::FailState); }, 60));
  ASSERT_TRUE(StepUntil([&] { return BackInPreGame(); }));
  EXPECT_EQ(Shown("Bar/Progress"), "0/150");
  EXPECT_EQ(Panel().Finishes(), 1);
}

TEST_F(MissionPanelTest, AMultipleRunMissionCountsOnAndStandsWithoutFailing) {
  Store({.bestLevel = 10, .missionIndex = 9, .missionScore = 10});  // "Break 25 Lines"
  Boot();
  EXPECT_EQ(Shown("Bar/Progress"), "10/25");
  RunAndDie(8);
  ASSERT_GE(FramesUntilCountMoves(10), 0);
  int frames = 1;
  while (Panel().CurrentScore() < 18 && frames < Patience) {
    Step();
    ++frames;
  }
  EXPECT_FLOAT_EQ(Panel().LastCountSeconds(), 0.28f);
  EXPECT_LE(frames, 17 + 1);
  bool failed = false;
  ASSERT_TRUE(StepUntil([&] {
    failed = failed || Panel().InState(UiMissions::FailState);
    return BackInPreGame();
  }));
  EXPECT_FALSE(failed);
  EXPECT_EQ(Shown("Bar/Progress"), "18/25");
  EXPECT_EQ(Panel().Finishes(), 1);
}

TEST_F(MissionPanelTest, ALostSeriesFailsAtOnceWithoutCounting) {
  Store({.bestLevel = 10, .missionIndex = 11, .missionScore = 1});  // "Score 100 two games in row"
  Boot();
  RunAndDie(6);  // 60 points: the series is lost
  ASSERT_TRUE(StepUntil([&] { return Panel().InState(UiMissions::FailState); }));
  ASSERT_TRUE(StepUntil([&] { return BackInPreGame(); }));
  EXPECT_EQ(Shown("Bar/Progress"), "0/2");
  EXPECT_EQ(Panel().Finishes(), 1);
}

TEST_F(MissionPanelTest, ACompletedMissionPaysFiftyBookedWithTheCompletionAndShowsTheNext) {
  Store({.bestLevel = 10, .essence = 7, .missionIndex = 0, .missionScore = 2});  // "Play 3 games"
  Boot();
  EXPECT_EQ(Shown("Back/Mission/MissionNumber"), "MISSSION 1/100");
  RunAndDie(1);
  ASSERT_TRUE(StepUntil([&] { return Panel().CurrentScore() == 3; }));
  EXPECT_EQ(Panel().LastCountSeconds(), 0) << "a step of one takes no time";
  ASSERT_TRUE(StepUntil([&] { return Panel().InState(UiMissions::CompleteState); }, 60));
  ASSERT_TRUE(StepUntil([&] { return MissionManager::Instance()->GetCurrentMissionNumber() == 2; }));
  const int essenceBefore = profile().Essence();
  // The completion's save already holds the reward, before any of it has landed.
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), profile().Essence());
  ASSERT_TRUE(StepUntil([&] { return BackInPreGame(); }));
  EXPECT_EQ(Shown("Back/Mission/MissionNumber"), "MISSSION 2/100");
  EXPECT_EQ(Panel().Finishes(), 1);
  EXPECT_EQ(profile().Essence(), essenceBefore) << "the flights only show what was booked";
  const int pickups = game().GetMissionCounter().TotalEssenceCollected();
  EXPECT_EQ(profile().Essence(), 7 + pickups + 50);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), 7 + pickups + 50);
}

TEST_F(MissionPanelTest, AfterTheLastMissionThePanelReadsOneHundredPercent) {
  Store({.bestLevel = 10, .missionIndex = 100});
  Boot();
  EXPECT_EQ(Shown("Back/Mission/MissionNumber"), "MISSSION 100/100");
  EXPECT_EQ(Shown("Bar/Progress"), "100%");
  RunAndDie(1);
  ASSERT_TRUE(StepUntil([&] { return BackInPreGame(); }));
  EXPECT_EQ(Panel().Finishes(), 1);
}

}  // namespace
}  // namespace tidewell::testing
