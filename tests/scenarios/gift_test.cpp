// The gift as a player meets it: offered by the pre-game after real runs, tapped with a finger,
// the video on screen, the content paid, the game playable again.
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/rewards/bonus.h"
#include "game/rewards/bonus_content.h"
#include "game/rewards/essence_tweener.h"
#include "game/services/ad_manager.h"
#include "game/services/service_screens.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

int ValueOf(BonusContent& content) {
  int sum = 0;
  for (const auto& [at, value] : content.GetValues())
    sum += value == BonusContent::BonusValue::One     ? 1
           : value == BonusContent::BonusValue::Three ? 3
           : value == BonusContent::BonusValue::Nine  ? 9
                                                      : 0;
  return sum;
}

class GiftScenario : public ScenarioTest {
 protected:
  void BootWith(tw::AdOutcome ads) {
    Restart(1, false, ServiceOptions{.ads = ads});
    // A best level of 10 or less: the first video also waits 40 s from start-up.
    Store({.bestLevel = 8});  // every profile owns two heroines: gifts are possible
    Boot();
  }
  Bonus& gift() const { return *tw::GameObject::Find("/CameraRig/Main/Bonus")->GetComponent<Bonus>(); }
  static double Now() { return tw::Runtime::Current().Time().time; }

  /// A run that ends on its first bar, then back to the pre-game with input on.
  void RunAndDie() {
    StartRun();
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    PlaceUnder(*line, Hole(*line)[0].x - 0.6f);
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 30));
    ASSERT_TRUE(
        StepUntil([&] { return game().state() == Game::State::PreGame && game().InputAllowed(); }, 60 * 20));
  }
  /// Two runs, the second ending more than 40 s after start-up: a video gift is on the pre-game.
  void EarnVideoGift() {
    RunAndDie();
    EXPECT_NE(gift().CurrentShowDecision(), Bonus::ShowDecision::Video) << "one game over is not enough";
    while (Now() < AdManager::minSecondsBetweenVideos + 1) Step(30);
    RunAndDie();
    ASSERT_EQ(gift().CurrentShowDecision(), Bonus::ShowDecision::Video);
    ASSERT_TRUE(gift().gameObject().ActiveInHierarchy());
    StepSeconds(0.3f);  // the pop-in
    worth = ValueOf(*gift().Content());
    balance = profile().Essence();
  }
  /// Where the camera shows the gift, in pixels across the screen.
  float GiftScreenX() const {
    return tw::Camera::Main()->WorldToScreenPoint(gift().transform().Position()).x;
  }
  /// A finger taps the middle of a control of the interface.
  void TapControl(const char* path) {
    const tw::Vec2 p = EssenceTweener::ScreenPointOf(*tw::GameObject::Find(path));
    const float y = static_cast<float>(tw::Screen::Height()) - p.y;  // input pixels run top-down
    host().Input().Push(tw::InputEventType::Down, 0, p.x, y);
    Step();
    host().Input().Push(tw::InputEventType::Up, 0, p.x, y);
    Step();
  }
  /// A finger taps the gift where the camera shows it.
  void TapGift() {
    const tw::Camera* cam = tw::Camera::Main();
    const tw::Vec3 at = cam->WorldToScreenPoint(gift().transform().Position());
    const float x = at.x, y = static_cast<float>(cam->PixelHeight()) - at.y;
    host().Input().Push(tw::InputEventType::Down, 0, x, y);
    Step();
    host().Input().Push(tw::InputEventType::Up, 0, x, y);
    Step();
  }

  int worth = 0, balance = 0;
};

TEST_F(GiftScenario, AWatchedVideoSilencesTheGamePaysTheGiftAndThePlayerPlaysOn) {
  BootWith(tw::AdOutcome::Reward);
  EarnVideoGift();
  ASSERT_GT(worth, 0);
  TapGift();
  EXPECT_EQ(game().state(), Game::State::PreGame) << "the tap is the gift's, not the start of a run";
  EXPECT_FALSE(game().InputAllowed());
  Step(2);
  EXPECT_TRUE(ServiceScreens::Instance()->VideoShown());
  EXPECT_FALSE(tw::GameObject::Find("/ServiceScreens/Video/Skip")->ActiveSelf())
      << "this video pays for sure";
  EXPECT_EQ(tw::AudioListener::Volume(), 0.0f);
  StepSeconds(4.5f);
  EXPECT_TRUE(ServiceScreens::Instance()->VideoShown()) << "the video runs its 5 s";
  ASSERT_TRUE(StepUntil([] { return !ServiceScreens::Instance()->VideoShown(); }, 60));
  Step();
  EXPECT_EQ(tw::AudioListener::Volume(), 1.0f);
  ASSERT_TRUE(StepUntil([&] { return gift().AwardsFinished() == 1; }, 60 * 10));
  EXPECT_EQ(profile().Essence(), balance + worth);
  EXPECT_EQ(SavedInt(SaveGameManager::EssenceTag), balance + worth);
  EXPECT_TRUE(game().InputAllowed());
  StartRun();  // the game goes on
}

TEST_F(GiftScenario, TheGiftStaysWithThePreGameWhileTheShopIsOpen) {
  BootWith(tw::AdOutcome::Reward);
  EarnVideoGift();
  const float home = GiftScreenX();
  const float width = static_cast<float>(tw::Camera::Main()->PixelWidth());
  ASSERT_TRUE(home > 0 && home < width);
  TapControl("/UI/Main/Buttons/Zuzuvazozu");
  StepSeconds(0.7f);
  EXPECT_LT(GiftScreenX(), 0.0f) << "slid aside with the pre-game, not over the shop";
  TapControl("/UI/Zuzuvazozu/Back");
  StepSeconds(0.7f);
  EXPECT_NEAR(GiftScreenX(), home, 1.0f);
  TapGift();
  EXPECT_FALSE(game().InputAllowed()) << "still the gift to tap";
}

TEST_F(GiftScenario, ASkippedOrFailedVideoLeavesTheGiftAndGivesInputBack) {
  for (tw::AdOutcome ads : {tw::AdOutcome::Skip, tw::AdOutcome::Fail}) {
    BootWith(ads);
    EarnVideoGift();
    TapGift();
    ASSERT_TRUE(StepUntil([&] { return game().InputAllowed(); }, 60 * 3)) << static_cast<int>(ads);
    StepSeconds(2);
    EXPECT_EQ(profile().Essence(), balance);
    EXPECT_TRUE(gift().gameObject().ActiveSelf());
    EXPECT_FALSE(ServiceScreens::Instance()->VideoShown());
    Restart();
  }
}

}  // namespace
}  // namespace tidewell::testing
