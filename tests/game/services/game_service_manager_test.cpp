// Sign-in with the saved status, posting above the last report, the achievement thresholds, and
// the screens, over the desktop service and its file.
#include "game/services/game_service_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/platform/desktop_game_service.h"
#include "engine/platform/game_service.h"
#include "game/progress/mission_manager.h"
#include "game/services/service_settings.h"
#include "tests/game/services/service_game.h"

namespace tidewell::testing {
namespace {

using Ids = std::vector<std::string>;

// Levels 20 and 40 unlock nothing new while 21 and 41 do; the surface comes at exactly 100, and
// missions count from exactly 50 and 100. The lists are compared as vectors, so the order is
// checked too: worlds, surface, then missions.
TEST(EarnedAchievements, StrictLevelsTheSurfaceFromOneHundredAndMissionsAtLeast) {
  // A local copy, so clearing an id further down leaves the settings other tests read untouched.
  ServiceSettings s = ServiceSettings::Read(tw::Content::FileOf("settings"));
  const std::string w2 = s.achievementWorld2, w3 = s.achievementWorld3, w4 = s.achievementWorld4,
                    w5 = s.achievementWorld5, surface = s.achievementSurface, m50 = s.achievementMissions50,
                    m100 = s.achievementMissions100;
  struct Case {
    int level, missions;
    Ids ids;
  };
  const Case cases[] = {
      {20, 0, {}},
      {21, 0, {w2}},
      {40, 0, {w2}},
      {41, 0, {w2, w3}},
      {61, 0, {w2, w3, w4}},
      {81, 0, {w2, w3, w4, w5}},
      {99, 0, {w2, w3, w4, w5}},
      {100, 0, {w2, w3, w4, w5, surface}},
      {0, 49, {}},
      {0, 50, {m50}},
      {0, 100, {m50, m100}},
      {100, 100, {w2, w3, w4, w5, surface, m50, m100}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameServiceManager::EarnedAchievements(c.level, c.missions, s), c.ids)
        << c.level << " " << c.missions;
  s.achievementWorld2.clear();  // an id missing from the settings is never posted
  EXPECT_EQ(GameServiceManager::EarnedAchievements(21, 0, s), Ids{});
}

nlohmann::json Record(const ServiceGame& g) {
  std::ifstream in(g.dir.Path() / "game_service.json");
  // Parsing with exceptions off gives a discarded value for a missing or broken file. That is not
  // an object, so the caller gets an empty one and can look up keys without a separate check.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  return doc.is_object() ? doc : nlohmann::json::object();
}

class GameServiceManagerTest : public ::testing::Test {
 protected:
  GameServiceManager& gs() { return *GameServiceManager::Instance(); }
  const ServiceSettings& ids() { return ServiceSettings::Current(); }
  // Steps a tenth of a second past the service's delay, so answers to requests made before this
  // call have arrived when it returns.
  void Answers() { game.StepSeconds(tw::DesktopGameService::AnswerDelaySeconds + 0.1); }
  ServiceGame game;
};

TEST_F(GameServiceManagerTest, BestLevelTwentyOneUnlocksWorldTwoInTheRecordAndTwentyDoesNot) {
  for (int level : {20, 21}) {
    // A game of its own for each level, so the record of level 20 cannot leak into the check for
    // level 21. The fixture's own game is not started here.
    ServiceGame g;
    g.Store(level, 10);
    g.Start();
    // The sign-in is answered some frames after the start, and posting before it would send
    // nothing.
    ASSERT_TRUE(g.StepUntil([] { return GameServiceManager::Instance()->IsSignedIn(); }));
    GameServiceManager::Instance()->PostAchievements();
    g.StepSeconds(0.5);
    // The default covers a record without achievements, which is a valid outcome for level 20.
    const nlohmann::json achievements = Record(g).value("achievements", nlohmann::json::array());
    const bool world2 = std::find(achievements.begin(), achievements.end(),
                                  ServiceSettings::Current().achievementWorld2) != achievements.end();
    EXPECT_EQ(world2, level == 21) << level;
  }
}

TEST_F(GameServiceManagerTest, HundredCompletedMissionsUnlockBothMissionAchievementsOnce) {
  // Level 6 is below each world threshold, so the 100 missions alone account for the two ids
  // expected below.
  game.Store(6, 0, 100);
  game.Start();
  ASSERT_TRUE(game.StepUntil([&] { return gs().IsSignedIn(); }));
  ASSERT_EQ(MissionManager::Instance()->MissionsCompletedInPack("Standard"), 100);
  gs().PostAchievements();
  gs().PostAchievements();  // while the first answers are on their way
  Answers();
  EXPECT_EQ(gs().PostedAchievements(),
            (std::set<std::string>{ids().achievementMissions50, ids().achievementMissions100}));
  // The manager's own list is a set and could not show a repeat, so the size of the service's
  // record is checked as well.
  EXPECT_EQ(Record(game)["achievements"].size(), 2u);
}

TEST_F(GameServiceManagerTest, AScoreIsPostedOnlyAboveTheLastReport) {
  game.Store(6, 40);
  game.Start();
  ASSERT_TRUE(game.StepUntil([&] { return gs().IsSignedIn(); }));
  gs().PostHighscore();
  Answers();
  EXPECT_EQ(gs().LastHighScoreReported(), 40);
  EXPECT_EQ(Record(game)["leaderboards"][ids().leaderboardHighScore], 40);
  // With the record gone, a new report would show as a new file. That turns "nothing is sent" into
  // a check for the file's existence.
  std::filesystem::remove(game.dir.Path() / "game_service.json");
  gs().PostHighscore();  // the same best again: nothing is sent
  Answers();
  EXPECT_FALSE(std::filesystem::exists(game.dir.Path() / "game_service.json"));
  // 55 is above the 40 reported last, so this time the post goes through and writes the record
  // again.
  game.profile().RegisterScore(7, 0, 55);
  gs().PostHighscore();
  Answers();
  EXPECT_EQ(Record(game)["leaderboards"][ids().leaderboardHighScore], 55);
}

TEST_F(GameServiceManagerTest, ASignOutIsSavedAtOnceAndTheNextStartDoesNotSignIn) {
  game.Store(6);
  game.Start({.platform = tw::DevicePlatform::Android});
  ASSERT_TRUE(game.StepUntil([&] { return gs().IsSignedIn(); }));
  // Exactly one attempt: the start signs in by itself when no earlier failure is saved.
  EXPECT_EQ(gs().SignInAttempts(), 1);
  EXPECT_EQ(game.SavedInt(SaveGameManager::GoogleLoginTag), static_cast<int>(GooglePlayLoginStatus::Success))
      << "the sign-in result is saved with its answer";
  // No Answers() follows, because the signed-out state and its saved status have to hold as soon
  // as the call returns.
  gs().SignOut();
  EXPECT_FALSE(gs().IsSignedIn());
  EXPECT_EQ(game.SavedInt(SaveGameManager::GoogleLoginTag), static_cast<int>(GooglePlayLoginStatus::Failed));

  // Starts again over the same saved data, where the status is now Failed. The two seconds that
  // follow give an automatic sign-in time to show itself.
  game.Start({.platform = tw::DevicePlatform::Android});
  game.StepSeconds(2);
  EXPECT_EQ(gs().SignInAttempts(), 0);
  EXPECT_FALSE(gs().IsSignedIn());
  EXPECT_EQ(game.profile().GooglePlayLoginStatus(), GooglePlayLoginStatus::Failed);
  gs().PostHighscore();
  gs().PostAchievements();
  Answers();
  EXPECT_FALSE(std::filesystem::exists(game.dir.Path() / "game_service.json"))
      << "nothing posts while signed out";

  // The cast reaches ShownScreen, which the desktop service offers for looking at what was opened.
  auto* desktop = dynamic_cast<tw::DesktopGameService*>(tw::CurrentGameService());
  ASSERT_NE(desktop, nullptr);
  // Asking for a screen while signed out begins a sign-in despite the saved Failed status. The
  // screen opens once the answer is a success, and that success replaces the saved status.
  gs().ShowAchievements();
  EXPECT_EQ(desktop->ShownScreen(), tw::DesktopGameService::Screen::None)
      << "only after the sign-in's answer";
  Answers();
  EXPECT_TRUE(gs().IsSignedIn());
  EXPECT_EQ(desktop->ShownScreen(), tw::DesktopGameService::Screen::Achievements);
  EXPECT_EQ(game.SavedInt(SaveGameManager::GoogleLoginTag), static_cast<int>(GooglePlayLoginStatus::Success));
}

TEST_F(GameServiceManagerTest, AFailedSignInIsRecordedAndTheAchievementsScreenIsForPhonesOnly) {
  // In this mode the sign-in is answered with a failure, and the saved result is what the second
  // start below goes by.
  game.Start({.gameService = tw::GameServiceMode::Fail});
  Answers();
  EXPECT_FALSE(gs().IsSignedIn());
  EXPECT_EQ(game.SavedInt(SaveGameManager::GoogleLoginTag), static_cast<int>(GooglePlayLoginStatus::Failed));

  game.Start();  // desktop, a service that answers
  // Looked up after the restart, so that it is the service the second run uses.
  auto* desktop = dynamic_cast<tw::DesktopGameService*>(tw::CurrentGameService());
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(gs().SignInAttempts(), 0) << "the saved failure is respected";
  // On the desktop this call stops before any sign-in, so the count stays at 0 even after the
  // answer delay.
  gs().ShowAchievements();
  Answers();
  EXPECT_EQ(gs().SignInAttempts(), 0) << "no achievements screen on the desktop";
  // The leaderboard has no such limit: the call signs in first, then opens the high score board
  // from the settings.
  gs().ShowLeaderboard();
  Answers();
  EXPECT_EQ(desktop->ShownScreen(), tw::DesktopGameService::Screen::Leaderboard);
  EXPECT_EQ(desktop->ShownLeaderboard(), ids().leaderboardHighScore);
}

// Says success but never signs in: the screen's follow-up must not sign in again and again.
class LyingService final : public tw::GameService {
 public:
  void Start() override {}
  void Authenticate(tw::ServiceAnswer answer) override {
    ++authentications;
    // Held until the next Update, so the success arrives in a later frame and not inside
    // Authenticate.
    pending = std::move(answer);
  }
  void SignOut() override {}
  bool IsAuthenticated() const override { return false; }
  void ReportScore(int64_t, std::string_view, tw::ServiceAnswer) override {}
  void ReportProgress(std::string_view, double, tw::ServiceAnswer) override {}
  void ShowLeaderboardUI(std::string_view) override { ++screens; }
  void ShowAchievementsUI() override { ++screens; }
  void Update(double) override {
    // The exchange empties pending before the answer runs. If the answer calls Authenticate again,
    // the new answer is kept for the next Update and not wiped out.
    if (pending) std::exchange(pending, nullptr)(true);
  }
  tw::ServiceAnswer pending;
  int authentications = 0, screens = 0;
};

TEST_F(GameServiceManagerTest, ASuccessWithoutASignInRunsNoFollowUp) {
  LyingService lying;
  game.Store(6);
  game.Make();
  // Installed between Make and Boot, so the manager meets this service from its first sign-in on.
  tw::SetCurrentGameService(&lying);
  game.Boot();
  game.StepSeconds(1);
  // Sign-ins made during start-up are set aside here; only the one caused by the screen request is
  // counted below.
  const int atStart = lying.authentications;
  gs().ShowLeaderboard();
  game.StepSeconds(2);
  // One more and no further: after the reported success the manager still finds itself signed out,
  // so it neither opens the screen nor tries again during the two seconds.
  EXPECT_EQ(lying.authentications, atStart + 1);
  EXPECT_EQ(lying.screens, 0);
  // The service is a local variable, so the host that uses it goes first and the global pointer is
  // cleared before the variable ends.
  game.host.reset();
  tw::SetCurrentGameService(nullptr);
}

}  // namespace
}  // namespace tidewell::testing
