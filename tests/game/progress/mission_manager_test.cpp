// The mission service in a headless runtime: loading from the save, Active, reports and queries.
#include "game/progress/mission_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/progress/save_profile_fixture.h"

namespace tidewell {
namespace {

using P = Mission::Parameter;

// Fixture for the manager as a live component: a test writes a save, creates the services, and
// runs one frame to load it. Creation and frame are separate steps so that tests can also look at
// the state before loading.
class MissionManagerTest : public testing::SaveProfileTest {
 protected:
  /// Creates the start scene's services, mission manager included; runs no frame.
  void CreateServices() {
    tw::GameObject* services = tw::GameObject::Create("Services");
    services->AddComponent<SaveGameManager>();
    services->AddComponent<SoundManager>();
    services->AddComponent<GameManager>();
    services->AddComponent<MissionManager>();
  }
  void StartWithMissions() {
    CreateServices();
    runtime_.Frame(Frame);
  }
  // The index is zero-based, while GetCurrentMissionNumber counts from 1. The default best level
  // of 10 is high enough for missions to be active, so only tests about inactivity need to pass
  // their own.
  void WriteProgress(int index, int score, int bestLevel = 10) {
    WriteSaveFile([&](tw::TagWriter& w) {
      w.Write(Id(SaveGameManager::MissionStandardTag),
              std::map<std::string, std::int32_t>{{"score", score}, {"index", index}});
      w.Write(Id(SaveGameManager::HighScoreLevelTag), bestLevel);
      w.Write(Id(SaveGameManager::HighScorePointTag), 345);
    });
  }
  static MissionManager& Missions() { return *MissionManager::Instance(); }
};

TEST_F(MissionManagerTest, LoadsTheStandardPackFromTheSaveOnItsFirstFrame) {
  // Index 4 is mission 5, with four missions behind it. Its type sums over runs, so the saved 2 is
  // also restored as the previous score.
  WriteProgress(4, 2);
  StartWithMissions();
  ASSERT_NE(MissionManager::Instance(), nullptr);
  EXPECT_TRUE(Missions().IsLoaded());
  EXPECT_EQ(Missions().GetCurrentMissionNumber(), 5);
  // The total includes the closing entry after the hundred real missions.
  EXPECT_EQ(Missions().GetTotalMissions(), 101);
  EXPECT_EQ(Missions().GetCurrentMissionText(), "Perform 5 perfect breaks");
  EXPECT_EQ(Missions().GetCurrentMissionParameter(), P::Perfects);
  EXPECT_EQ(Missions().GetCurrentMissionCompletionType(), Mission::CompletionType::MultipleRuns);
  EXPECT_EQ(Missions().GetCurrentMissionGoal(), 5);
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 2);
  EXPECT_EQ(Missions().GetCurrentMissionPreviousScore(), 2);
  EXPECT_EQ(Missions().MissionsCompletedInPack("Standard"), 4);
}

TEST_F(MissionManagerTest, WithoutASaveFileTheFirstMissionStartsAtZero) {
  StartWithMissions();
  EXPECT_EQ(Missions().GetCurrentMissionNumber(), 1);
  EXPECT_EQ(Missions().GetCurrentMissionText(), "Play 3 games");
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 0);
  EXPECT_EQ(Missions().GetMissionPackStandardSave(), (MissionSaveRecord{{"score", 0}, {"index", 0}}));
}

TEST_F(MissionManagerTest, DamagedSavedProgressIsClampedOrIgnored) {
  // The expected number is one-based, so the saved index is compared with number - 1.
  struct Case {
    const char* name;
    int index;
    int score;
    int number;
    int savedScore;
  };
  // Index 999 is clamped to 100, the closing entry, and shows as number 101. Index -5 becomes 0,
  // and the score -40 becomes 0 while its index 10 is kept.
  for (const Case& c : {Case{"index past the closing entry", 999, 3, 101, 3},
                        Case{"negative index", -5, 1, 1, 1}, Case{"negative score", 10, -40, 11, 0}}) {
    SCOPED_TRACE(c.name);
    WriteProgress(c.index, c.score);
    StartWithMissions();
    EXPECT_EQ(Missions().GetCurrentMissionNumber(), c.number);
    // No case may move on here: the closing entry cannot be completed, mission 1 has 1 of its 3
    // games, and the third case has a score of 0. The record read next therefore still describes
    // the mission that was loaded.
    EXPECT_FALSE(Missions().CompleteMission());
    EXPECT_EQ(Missions().GetMissionPackStandardSave(),
              (MissionSaveRecord{{"score", c.savedScore}, {"index", c.number - 1}}));
    // The old manager must go before the next round, because a second one created beside it would
    // destroy itself and the old progress would be tested again.
    runtime_.DestroyAll();
  }
  // A tag of the wrong type loads as missing.
  WriteSaveFile([&](tw::TagWriter& w) { w.Write(Id(SaveGameManager::MissionStandardTag), 7); });
  StartWithMissions();
  EXPECT_EQ(Missions().GetCurrentMissionNumber(), 1);
}

TEST_F(MissionManagerTest, ActiveIsTakenFromTheProfileAtTheEndOfTheFirstFrame) {
  // Levels 5 and 6 sit on either side of the threshold, and 0 stands for a profile without a best
  // level.
  for (auto [bestLevel, active] : {std::pair{5, false}, std::pair{6, true}, std::pair{0, false}}) {
    SCOPED_TRACE(bestLevel);
    WriteProgress(0, 0, bestLevel);
    // No frame has run yet, so the check below sees Active before the profile has been consulted.
    CreateServices();
    EXPECT_FALSE(Missions().Active());
    runtime_.Frame(Frame);
    EXPECT_EQ(Missions().Active(), active);
    // It keeps that value until the mission panel sets it.
    runtime_.Frame(Frame);
    EXPECT_EQ(Missions().Active(), active);
    runtime_.DestroyAll();
  }
}

TEST_F(MissionManagerTest, ReportsAreLostWhileInactive) {
  WriteProgress(0, 1, 3);  // "Play 3 games", one played; missions not shown yet
  StartWithMissions();
  ASSERT_FALSE(Missions().Active());
  Missions().Report(P::GamesPlayed, 1);
  // The dropped report leaves nothing to add, so the sum stays at 1. Had it reached the pack, this
  // evaluation would have made it 2.
  Missions().EvaluateMission();  // the queries work whatever Active says
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 1);

  Missions().SetActive(true);
  Missions().Report(P::GamesPlayed, 1);
  Missions().EvaluateMission();
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 2);
  // The previous score is the sum before the latest evaluation: 1, then 1 + 1 = 2.
  EXPECT_EQ(Missions().GetCurrentMissionPreviousScore(), 1);
}

TEST_F(MissionManagerTest, CompletingAMissionReportsItAndUnlocksItsId) {
  // Two of the three games are already played, so a single report decides the mission.
  WriteProgress(0, 2);
  StartWithMissions();
  ASSERT_TRUE(Missions().Active());
  EXPECT_FALSE(Missions().IsMissionCompleted("warp_eggs"));
  EXPECT_FALSE(Missions().CanCurrentMissionBeCompleted());
  EXPECT_FALSE(Missions().CompleteMission());

  Missions().Report(P::GamesPlayed, 1);
  Missions().EvaluateMission();
  EXPECT_TRUE(Missions().CanCurrentMissionBeCompleted());
  // Drops whatever was recorded up to here, so that the count below covers CompleteMission alone.
  analytics_.events.clear();
  EXPECT_TRUE(Missions().CompleteMission());

  ASSERT_EQ(analytics_.events.size(), 1u);
  EXPECT_EQ(analytics_.events[0].name, "mission_complete");
  // The event carries the zero-based index of the mission just finished, not of the one that
  // follows. Best level and points are the values WriteProgress put into the save.
  const tw::AnalyticsParams expected = {
      {"pack", std::string("Standard")},
      {"index", std::int64_t{0}},
      {"best_level", std::int64_t{10}},
      {"best_points", std::int64_t{345}},
      {"heroines_found", static_cast<std::int64_t>(Profile().Heroines().size())}};
  EXPECT_EQ(analytics_.events[0].params, expected);

  // The id belongs to mission 1, which is now behind the current index. The second id belongs to
  // mission 2, which has just become current and is still open.
  EXPECT_TRUE(Missions().IsMissionCompleted("warp_eggs"));
  EXPECT_FALSE(Missions().IsMissionCompleted("heroine_eggs"));
  EXPECT_FALSE(Missions().IsMissionCompleted("no_such_mission"));
  EXPECT_EQ(Missions().GetCurrentMissionNumber(), 2);
  EXPECT_EQ(Missions().MissionsCompletedInPack("Standard"), 1);
  // An unknown pack name yields 0 instead of an error.
  EXPECT_EQ(Missions().MissionsCompletedInPack("Other"), 0);
}

TEST_F(MissionManagerTest, ProgressSurvivesASaveAndARestart) {
  WriteProgress(1, 4);  // "Collect 10 essence", 4 so far
  StartWithMissions();
  Missions().Report(P::EssenceCollected, 3);
  Missions().EvaluateMission();
  // The report has only changed the manager in memory. It must be written before DestroyAll, since
  // the restarted services read their progress from the file.
  ASSERT_TRUE(Save().FullSave().Ok());
  runtime_.DestroyAll();
  StartWithMissions();
  EXPECT_EQ(Missions().GetCurrentMissionNumber(), 2);
  // 4 from the first save plus the 3 reported gives 7, still short of the goal of 10.
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 7);
}

TEST_F(MissionManagerTest, ASaveBeforeTheFirstFrameKeepsTheStoredProgress) {
  WriteProgress(37, 1);
  CreateServices();
  // The pack has not been loaded yet, but the record handed out must already be the stored one.
  // With a new pack's zeros here, the save below would overwrite index 37.
  EXPECT_EQ(Missions().GetMissionPackStandardSave(), (MissionSaveRecord{{"score", 1}, {"index", 37}}));
  ASSERT_TRUE(Save().FullSave().Ok());
  runtime_.DestroyAll();
  StartWithMissions();
  EXPECT_EQ(Missions().GetCurrentMissionNumber(), 38);
  EXPECT_EQ(Missions().GetCurrentMissionScore(), 1);
}

TEST_F(MissionManagerTest, ALaterDuplicateDestroysItself) {
  WriteProgress(2, 0);
  StartWithMissions();
  MissionManager* first = MissionManager::Instance();
  tw::GameObject* other = tw::GameObject::Create("Other");
  // The second manager takes its whole game object with it, which is why the lookup of "Other"
  // finds nothing after the frame. The first instance and its loaded progress stay untouched.
  other->AddComponent<MissionManager>();
  runtime_.Frame(Frame);
  EXPECT_EQ(MissionManager::Instance(), first);
  EXPECT_EQ(tw::GameObject::Find("Other"), nullptr);
  EXPECT_EQ(first->GetCurrentMissionNumber(), 3);
  EXPECT_TRUE(first->gameObject().IsKeptAcrossScenes());
}

}  // namespace
}  // namespace tidewell
