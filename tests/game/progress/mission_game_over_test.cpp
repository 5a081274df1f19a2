// A finished run's reports going through the mission service into the current mission.
#include <gtest/gtest.h>

#include "game/progress/mission_counter.h"
#include "game/progress/mission_manager.h"
#include "tests/game/progress/mission_test_support.h"
#include "tests/game/progress/save_profile_fixture.h"

namespace tidewell {
namespace {

using B = Line::BreakState;

// Fixture that saves a chosen mission index, starts the services from that save, and lets each
// test send one MissionCounter's end-of-run reports through the live MissionManager.
class MissionGameOverTest : public testing::SaveProfileTest {
 protected:
  void StartAt(int index) {
    WriteSaveFile([&](tw::TagWriter& w) {
      w.Write(Id(SaveGameManager::MissionStandardTag),
              std::map<std::string, std::int32_t>{{"score", 0}, {"index", index}});
      // Active is taken from the saved best level, and an inactive manager drops reports. Level 30
      // is far enough along for missions to be on.
      w.Write(Id(SaveGameManager::HighScoreLevelTag), 30);
    });
    tw::GameObject* services = tw::GameObject::Create("Services");
    services->AddComponent<SaveGameManager>();
    services->AddComponent<WorldManager>();
    services->AddComponent<SoundManager>();
    services->AddComponent<GameManager>();
    services->AddComponent<MissionManager>();
    // The manager loads the pack and sets Active during this frame, so a report sent before it
    // would be lost.
    runtime_.Frame(Frame);
  }
  static MissionManager& Missions() { return *MissionManager::Instance(); }
};

TEST_F(MissionGameOverTest, TheRunsCountsReachTheCurrentMission) {
  StartAt(26);  // "Perform 7 perfects in a row In <sprite=2> ", single run
  ASSERT_EQ(Missions().GetCurrentMissionParameter(), Mission::Parameter::PerfectsInRow_W2);
  MissionCounter counter;  // the world service's numbering
  // Fifteen perfects in a row on levels 15 to 29, of which only the last ten may count. A score of
  // 15 would mean the world bounds were ignored.
  for (int level = 15; level < 30; ++level) counter.AddBreakResult(B::Perfect, level);
  counter.ReportGameOver(Missions(), {.points = 150, .level = 30});
  Missions().EvaluateMission();
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 10);  // levels 20 to 29 lie in world 2
  EXPECT_TRUE(Missions().CompleteMission());
}

TEST_F(MissionGameOverTest, AWarpedRunFailsAMissionWithAWarpLimit) {
  StartAt(22);  // "Complete <sprite=2>": reach world 3 without warping beyond world 2
  MissionCounter counter;
  // Level 61 is deeper than the 45 that passes below, so only the warp to world 3, past the limit
  // of 2, can fail this run.
  counter.ReportGameOver(Missions(), {.points = 80, .level = 61, .warpedToWorld = 3});
  Missions().EvaluateMission();
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 0);
  EXPECT_FALSE(Missions().CanCurrentMissionBeCompleted());
  EXPECT_EQ(Missions().GetMissionPackStandardSave().at("score"), 0);

  // A warp to exactly world 2 is within the limit. The score becomes 1 because it counts
  // successful runs, not worlds.
  counter.ReportGameOver(Missions(), {.points = 80, .level = 45, .warpedToWorld = 2});
  Missions().EvaluateMission();
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 1);
  EXPECT_TRUE(Missions().CompleteMission());
}

}  // namespace
}  // namespace tidewell
