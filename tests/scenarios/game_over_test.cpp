// The end of a run: what every service has been told when the frame of the death is over, the
// mission reports, and the way back to the pre-game.
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/services/ad_manager.h"
#include "game/services/game_service_manager.h"
#include "game/world/background.h"
#include "game/world/world_manager.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

using P = Mission::Parameter;

class GameOverTest : public ScenarioTest {
 protected:
  /// Breaks a perfect and a standard, then swims into the next line's bar.
  void PlayShortRunAndDie() {
    ASSERT_TRUE(BreakNextAt(0));
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(BreakNextAt(StandardDx(*line)));
    line = NextLine();
    ASSERT_NE(line, nullptr);
    deathAt = Hole(*line)[0].x - 0.6f;
    PlaceUnder(*line, deathAt);
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 30));
  }
  static std::string Text(const char* path) {
    return tw::GameObject::Find(path)->GetComponent<tw::TextGraphic>()->GetText();
  }
  float deathAt = 0;
};

TEST_F(GameOverTest, AtTheEndOfTheDeathFrameEveryPartHasBeenTold) {
  BootAndStart({.bestLevel = 0, .bestPoints = 7});
  const int posts = GameServiceManager::Instance()->HighscorePosts();
  const int achievements = GameServiceManager::Instance()->AchievementPosts();
  const int games = AdManager::Instance()->GamesSinceVideo();
  PlayShortRunAndDie();

  EXPECT_FALSE(game().InputAllowed());
  EXPECT_FALSE(game().Touching());
  EXPECT_EQ(game().CurrentLevel(), 1);
  // The profile took the score before the card was filled in and before the save.
  EXPECT_EQ(profile().HighScorePoint(), 15);
  EXPECT_EQ(profile().HighScoreLevel(), 2);
  EXPECT_EQ(ui().ScreenState(), "ui_gameover");
  EXPECT_EQ(Text("/UI/Main/ScoreEnd/Points"), "15");
  EXPECT_EQ(Text("/UI/Main/ScoreHigh/Text"), "15");
  EXPECT_EQ(SavedInt(SaveGameManager::HighScorePointTag), 15);
  EXPECT_EQ(SavedInt(SaveGameManager::HighScoreLevelTag), 2);
  // The services after the save.
  EXPECT_EQ(GameServiceManager::Instance()->HighscorePosts(), posts + 1);
  EXPECT_EQ(GameServiceManager::Instance()->AchievementPosts(), achievements + 1);
  EXPECT_EQ(AdManager::Instance()->GamesSinceVideo(), games + 1);
  // The tiles fade, the effect bursts where the creature died.
  for (const Background* tile : world().Backgrounds())
    EXPECT_TRUE(tile->GameOverSprite()->gameObject().ActiveSelf());
  tw::GameObject* burst = game().gameObject().FindChild("DeathBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(burst->transform().Position().x, deathAt, 0.05f);
  EXPECT_EQ(burst->transform().Angle(), 0);
  // The creature hides and steps out of the field.
  EXPECT_FALSE(squid().IsMoving());
  EXPECT_FALSE(tw::GameObject::Find("/Squid/Heroine")->ActiveSelf());
  EXPECT_NEAR(SquidPosition().z, 50, 1e-3f);
}

TEST_F(GameOverTest, AWorseRunKeepsTheRecordsAndStillSaves) {
  BootAndStart({.bestLevel = 3, .bestPoints = 40});
  profile().AddToEssence(5);  // as cashing at the surface does: only a save keeps it
  PlayShortRunAndDie();
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), 5) << "the game over saves the profile";
  EXPECT_EQ(Text("/UI/Main/ScoreEnd/Points"), "15");
  EXPECT_EQ(Text("/UI/Main/ScoreHigh/Text"), "40");
  EXPECT_EQ(SavedInt(SaveGameManager::HighScorePointTag), 40);
  EXPECT_EQ(SavedInt(SaveGameManager::HighScoreLevelTag), 3);
}

TEST_F(GameOverTest, TheRunsReportsReachTheCurrentMission) {
  // One run (a perfect and a standard in world 1, 15 points, no essence, no egg) seen through
  // missions that watch different quantities. Each mission first gets a report of 999 that only
  // the run's own report can replace; the test then counts the run in as the mission panel does.
  const struct {
    int missionIndex;
    P parameter;
    int score;  // the mission's progress once the run is counted in
  } cases[] = {
      {0, P::GamesPlayed, 1},
      {2, P::EggsCollected, 0},
      {4, P::Perfects, 1},
      {5, P::Score, 15},
      {6, P::WorldReached, 0},  // reach world 2 once: world 1 is not enough
      {7, P::PerfectsInRow, 1},
      {9, P::LinesBroken, 2},
      {17, P::Grazes, 0},
      {19, P::Perfects_W2, 0},
      {28, P::WorldReachedWithNoEssenceCollected, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missionIndex);
    Restart();
    BootAndStart({.bestLevel = 12, .missionIndex = c.missionIndex});
    MissionManager& missions = *MissionManager::Instance();
    ASSERT_TRUE(missions.Active());
    ASSERT_EQ(missions.GetCurrentMissionParameter(), c.parameter);
    missions.Report(c.parameter, 999);
    PlayShortRunAndDie();
    missions.EvaluateMission();
    EXPECT_EQ(missions.GetCurrentMissionScore(), c.score);
  }
}

TEST_F(GameOverTest, ANewPlayerIsBackInThePreGameOnceTheEmptyChainIsCounted) {
  BootAndStart();
  PlayShortRunAndDie();
  // Nothing trails: the count waits 0.8 s, then the run is reset.
  StepSeconds(0.7f);
  EXPECT_EQ(game().state(), Game::State::GameOver);
  EXPECT_EQ(game().Points(), 15);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }, 12));
  EXPECT_EQ(game().CurrentLevel(), -2);
  EXPECT_EQ(game().NewGamePlus(), 0);
  EXPECT_EQ(game().Points(), 0);
  EXPECT_EQ(game().GetMissionCounter().GetTotalBreakStateCounter().Total(), 0);
  EXPECT_EQ(ui().ScreenState(), "ui_gameover");
  EXPECT_TRUE(game().InputAllowed());
  EXPECT_EQ(gameClock().LocalTimeScale(), 1.0f);
  // The creature is back, below the view, swimming up; the shaft is empty again.
  EXPECT_TRUE(squid().IsMoving());
  EXPECT_TRUE(tw::GameObject::Find("/Squid/Heroine")->ActiveSelf());
  EXPECT_NEAR(SquidPosition().x, 0, 1e-4f);
  EXPECT_LT(SquidPosition().y, -6.5f);
  EXPECT_NEAR(SquidPosition().z, 0, 1e-4f);
  for (const Line* line : world().Lines()) EXPECT_FALSE(line->InUse());
  EXPECT_TRUE(world().InstantiatedLevels().empty());
}

}  // namespace
}  // namespace tidewell::testing
