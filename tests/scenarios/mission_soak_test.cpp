// Many runs in a row by the bot: every game over leads back to a new run, the mission panel
// never holds the game up, and the mission index only ever grows.
#include <algorithm>

#include "app/bot.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

class MissionSoakTest : public ScenarioTest {
 protected:
  struct Soak {
    int runs = 0;
    int longestGameOverFrames = 0;  ///< from a run's end to the next pre-game with input
    int firstMission = 0, lastMission = 0;
    bool indexFell = false;
  };

  Soak Play(int runs, int maxFramesPerRun) {
    app::Bot::Settings settings;
    settings.maxFramesPerRun = maxFramesPerRun;
    app::Bot bot(settings);
    app::RunReport report;
    Soak s;
    s.firstMission = s.lastMission = MissionManager::Instance()->GetCurrentMissionNumber();
    int inGameOver = 0;
    for (int frame = 0; s.runs < runs && frame < runs * (maxFramesPerRun + 60 * 30); ++frame) {
      Step();
      Game* g = host().FindGame();
      if (!g) continue;
      if (bot.Think(*g, host().Input(), report)) ++s.runs;
      inGameOver = g->state() == Game::State::GameOver || !g->InputAllowed() ? inGameOver + 1 : 0;
      s.longestGameOverFrames = std::max(s.longestGameOverFrames, inGameOver);
      const int mission = MissionManager::Instance()->GetCurrentMissionNumber();
      s.indexFell = s.indexFell || mission < s.lastMission;
      s.lastMission = mission;
    }
    return s;
  }
};

TEST_F(MissionSoakTest, AHundredRunsFromABestOfTenNeverStallAndOnlyAdvanceTheMissions) {
  Store({.bestLevel = 10, .missionIndex = 0});
  Boot();
  const Soak s = Play(100, 60 * 40);
  EXPECT_EQ(s.runs, 100) << "a game over did not lead to a new run";
  // The panel's count, payout and the way back take a few seconds, never a stall.
  EXPECT_LT(s.longestGameOverFrames, 60 * 15);
  EXPECT_FALSE(s.indexFell);
  EXPECT_GT(s.lastMission, s.firstMission) << "no mission was ever completed";
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), profile().Essence());
  std::printf("missions %d -> %d over %d runs; longest game over %d frames\n", s.firstMission, s.lastMission,
              s.runs, s.longestGameOverFrames);
}

TEST_F(MissionSoakTest, ANewPlayerCompletesAMissionWithinFiveRuns) {
  Boot();
  const Soak s = Play(5, 60 * 40);
  EXPECT_EQ(s.runs, 5);
  EXPECT_GE(s.lastMission - 1, 1) << "mission index after five runs";
}

}  // namespace
}  // namespace tidewell::testing
