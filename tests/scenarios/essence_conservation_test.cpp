// Every essence a run picks up ends in the saved balance, once: the bot plays runs on the real
// levels (pickups merging, the chain scattering mid-merge at a death), and the save is read back.
#include "app/bot.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

class EssenceConservationTest : public ScenarioTest {};

TEST_F(EssenceConservationTest, TheSavedBalanceIsWhatTheRunsCollected) {
  constexpr int StartBalance = 7;
  constexpr int Runs = 3;
  constexpr int EssencePerMission = 50;
  Store({.essence = StartBalance});
  host().Boot();
  const int missionsBefore = [] {
    const MissionManager* mm = MissionManager::Instance();
    return mm ? mm->GetCurrentMissionNumber() : 0;
  }();

  app::Bot::Settings settings;
  settings.maxFramesPerRun = 60 * 50;  // long enough to pick up a few dozen, short enough to stay quick
  app::Bot bot(settings);
  app::RunReport report;
  int runs = 0, collected = 0;
  for (int frame = 0; runs < Runs && frame < Runs * 60 * 90; ++frame) {
    Step();
    Game* g = host().FindGame();
    if (g && bot.Think(*g, host().Input(), report)) {
      ++runs;
      collected += report.essence;
    }
  }
  ASSERT_EQ(runs, Runs);
  ASSERT_GT(collected, 20) << "the runs must collect essence for this to show anything";
  // The last run's pickups are still flying to the counter; the game saves when they are in.
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }, 60 * 60));

  const int missionsPaid = MissionManager::Instance()->GetCurrentMissionNumber() - missionsBefore;
  const int expected = StartBalance + collected + EssencePerMission * missionsPaid;
  EXPECT_EQ(profile().Essence(), expected);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), expected);
}

}  // namespace
}  // namespace tidewell::testing
