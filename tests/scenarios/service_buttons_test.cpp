// The main screen's service buttons as a player presses them: the leaderboard, the share, and on
// a phone the sign-in toggle and the achievements button.
#include <filesystem>
#include <fstream>

#include "engine/platform/desktop_game_service.h"
#include "engine/platform/game_service.h"
#include "engine/platform/screen.h"
#include "game/rewards/essence_tweener.h"
#include "game/services/game_service_manager.h"
#include "game/services/service_screens.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

// Drives the service buttons with simulated touches and checks what follows in the service
// manager, the service screens and the save. Each test stores a profile first and then calls
// BootOn, which swaps the host for one with the wanted services; objects and singletons are looked
// up afresh on every use, so nothing is held across a restart. Service replies arrive after a
// delay, so a test steps past it before it reads a result.
class ServiceButtons : public ScenarioTest {
 protected:
  /// A game on the same save folder with these services (a restart keeps the folder).
  void BootOn(const ServiceOptions& services) {
    // Destroys the old host before the new one is constructed. Assigning the new one directly
    // would build it while the old one was still alive, with both on the same folder.
    testHost->host.reset();
    HostOptions o;
    o.dataDir = testHost->dir.Path().string();
    o.offline = true;
    o.services = services;
    testHost->host = std::make_unique<GameHost>(o);
    Boot();
  }
  static tw::GameObject* At(const char* path) {
    tw::GameObject* g = tw::GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  void Tap(const char* path) {
    const tw::Vec2 p = EssenceTweener::ScreenPointOf(*At(path));
    const float y = static_cast<float>(tw::Screen::Height()) - p.y;  // input pixels run top-down
    host().Input().Push(tw::InputEventType::Down, 0, p.x, y);
    // Press and release are stepped separately, so the game sees them in two different frames.
    Step();
    host().Input().Push(tw::InputEventType::Up, 0, p.x, y);
    Step();
  }
  static ServiceScreens& screens() { return *ServiceScreens::Instance(); }
  static GameServiceManager& gs() { return *GameServiceManager::Instance(); }
  // The extra 0.1 s carries the clock past the delay instead of stopping right on it.
  void Answers() { StepSeconds(static_cast<float>(tw::DesktopGameService::AnswerDelaySeconds) + 0.1f); }
};

TEST_F(ServiceButtons, OnTheDesktopTheLeaderboardListsTheBestAndTheShareSavesThePicture) {
  Store({.bestLevel = 12, .bestPoints = 64});
  BootOn({});
  ASSERT_TRUE(StepUntil([] { return gs().IsSignedIn(); }));
  // Posted and answered before the leaderboard opens, so that the listing can hold the stored best
  // of 64 points.
  gs().PostHighscore();
  Answers();

  Tap("/UI/Main/ServiceButtons/Leaderboard");
  Step();
  ASSERT_TRUE(screens().ListingShown());
  EXPECT_NE(screens().ListingText().find("64"), std::string::npos) << screens().ListingText();
  Tap("/ServiceScreens/Listing/Close");
  Step();
  EXPECT_FALSE(screens().ListingShown());
  EXPECT_EQ(game().state(), Game::State::PreGame) << "the taps were the buttons', not a run's start";

  Tap("/UI/Main/ServiceButtons/Share");
  Step();
  EXPECT_EQ(screens().NoticeText(), "Screenshot saved");
  EXPECT_TRUE(std::filesystem::exists(testHost->dir.Path() / "screenshot.png"));
  EXPECT_EQ(game().state(), Game::State::PreGame);

  Tap("/UI/Main/Buttons/Options");
  StepSeconds(0.3f);
  // The button must exist but be inactive: At reports a missing object as a failure of its own.
  EXPECT_FALSE(At("/UI/Main/OptionsAnimator/Panel/Achievements")->ActiveSelf())
      << "no achievements screen off phones, so no button";
}

TEST_F(ServiceButtons, OnAPhoneASignOutHoldsOverARestartAndTheAchievementsButtonSignsIn) {
  // Level 30 lies between the starts of world 2 (level 20) and world 3 (level 40), so one
  // achievement is unlocked and the next stays locked.
  Store({.bestLevel = 30});
  const ServiceOptions android{.platform = tw::DevicePlatform::Android};
  BootOn(android);
  ASSERT_TRUE(StepUntil([] { return gs().IsSignedIn(); }));
  gs().PostAchievements();  // as a game over does
  Answers();
  Tap("/UI/Main/Buttons/Options");
  StepSeconds(0.3f);
  Tap("/UI/Main/OptionsAnimator/Panel/GooglePlay");  // signed in: the toggle signs out
  EXPECT_FALSE(gs().IsSignedIn());
  EXPECT_EQ(SavedInt(SaveGameManager::GoogleLoginTag), static_cast<int>(GooglePlayLoginStatus::Failed));

  // Nothing is stored again before this boot, so it starts from the sign-out just saved.
  BootOn(android);
  StepSeconds(2);
  EXPECT_EQ(gs().SignInAttempts(), 0);
  EXPECT_FALSE(gs().IsSignedIn());
  Tap("/UI/Main/Buttons/Options");
  StepSeconds(0.3f);
  // This one tap has to sign in and then open the listing, hence the wait for the answer before
  // either is checked.
  Tap("/UI/Main/OptionsAnimator/Panel/Achievements");
  Answers();
  Step();
  EXPECT_TRUE(gs().IsSignedIn());
  ASSERT_TRUE(screens().ListingShown());
  EXPECT_NE(screens().ListingText().find("Reach world 2: unlocked"), std::string::npos)
      << "the service's record outlives the restart: " << screens().ListingText();
  EXPECT_NE(screens().ListingText().find("Reach world 3: locked"), std::string::npos);
}

}  // namespace
}  // namespace tidewell::testing
