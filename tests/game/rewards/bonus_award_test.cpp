// The gift from offer to payment, over the desktop network in each of its fixed outcomes, and the
// award's clean-up.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input_event.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/render/camera.h"
#include "game/audio/sound_manager.h"
#include "game/rewards/bonus.h"
#include "game/rewards/bonus_content.h"
#include "game/services/ad_manager.h"
#include "game/world/camera_controller.h"
#include "tests/game/services/service_game.h"

namespace tidewell::testing {
namespace {

// Adds up the essence a gift should pay. An egg stands for a heroine and adds nothing, so One,
// Three, Nine and Egg together give 13.
int ValueOf(BonusContent& content) {
  int sum = 0;
  for (const auto& [at, value] : content.GetValues()) {
    switch (value) {
      case BonusContent::BonusValue::One: sum += 1; break;
      case BonusContent::BonusValue::Three: sum += 3; break;
      case BonusContent::BonusValue::Nine: sum += 9; break;
      case BonusContent::BonusValue::Egg: break;
    }
  }
  return sum;
}

class BonusAwardTest : public ::testing::Test {
 protected:
  // A test may call this more than once, as the loops below do. `gift` and `network` point into
  // the running game, so they are looked up afresh each time. The cast gives null when the current
  // network is not the desktop one.
  void Start(tw::AdOutcome ads, int bestLevel = 12) {
    game.Store(bestLevel);
    game.Start({.ads = ads});
    gift = tw::GameObject::Find("/CameraRig/Main/Bonus")->GetComponent<Bonus>();
    network = dynamic_cast<tw::DesktopAdNetwork*>(tw::CurrentAdNetwork());
  }
  /// Two game overs and the network's first video: the gift is a video gift.
  void OfferVideo() {
    AdManager::Instance()->OnGameOver();
    AdManager::Instance()->OnGameOver();
    // A failed ASSERT leaves this helper only; the calling test goes on with its next line.
    ASSERT_TRUE(game.StepUntil([&] { return network->IsRewardedVideoAvailable(); }));
    ASSERT_TRUE(gift->ShowIfActive());
    ASSERT_EQ(gift->CurrentShowDecision(), Bonus::ShowDecision::Video);
    game.StepSeconds(0.3);  // the pop-in
    // Both figures are taken once the content is dressed and before anything is paid, so a test
    // can expect exactly `essence + worth`.
    worth = ValueOf(*gift->Content());
    essence = game.profile().Essence();
  }
  /// A finger taps the gift where the camera shows it.
  void Tap() {
    const tw::Camera* cam = tw::Camera::Main();
    const tw::Vec3 at = cam->WorldToScreenPoint(gift->transform().Position());
    // The camera counts y from the bottom and the input from the top, so y is flipped: at a height
    // of 1920, a point at 400 is touched at 1520.
    const float x = at.x, y = static_cast<float>(cam->PixelHeight()) - at.y;
    // Down and up are pushed in separate steps, so the game sees the finger rest on the gift for a
    // frame before it lifts.
    game.host->Input().Push(tw::InputEventType::Down, 0, x, y);
    game.Step();
    game.host->Input().Push(tw::InputEventType::Up, 0, x, y);
    game.Step();
  }
  Game& run() { return *game.host->FindGame(); }

  ServiceGame game;
  Bonus* gift = nullptr;
  tw::DesktopAdNetwork* network = nullptr;
  int worth = 0, essence = 0;
};

TEST_F(BonusAwardTest, AWatchedVideoSilencesTheGamePaysTheContentAndGivesInputBack) {
  // The second pass checks that ending the video restores the player's own setting and does not
  // simply turn the volume to 1.
  for (bool muted : {false, true}) {
    Start(tw::AdOutcome::Reward);
    if (muted) SoundManager::Instance()->Mute();
    OfferVideo();
    EXPECT_GT(worth, 0);
    EXPECT_EQ(tw::AudioListener::Volume(), muted ? 0.0f : 1.0f);
    Tap();
    EXPECT_FALSE(run().InputAllowed());
    EXPECT_TRUE(network->IsShowing());
    // Stops shortly before the end: about 4.8 s of the 5 s have run, so the video must still show
    // and the game must still be silent.
    game.StepSeconds(tw::DesktopAdNetwork::VideoSeconds - 0.2);
    EXPECT_TRUE(network->IsShowing()) << "the video runs its 5 s";
    EXPECT_EQ(tw::AudioListener::Volume(), 0.0f) << "silent while it runs";
    ASSERT_TRUE(game.StepUntil([&] { return !network->IsShowing(); }, 60));
    game.Step();
    EXPECT_EQ(tw::AudioListener::Volume(), muted ? 0.0f : 1.0f) << "a muted player stays muted";
    // The award is waited for by its counter and not by the balance, since the essence arrives
    // piece by piece.
    ASSERT_TRUE(game.StepUntil([&] { return gift->AwardsFinished() == 1; }, 60 * 10));
    EXPECT_EQ(game.profile().Essence(), essence + worth);
    EXPECT_EQ(game.SavedInt(SaveGameManager::EssenceTag), essence + worth) << "the award saves";
    EXPECT_TRUE(run().InputAllowed());
  }
}

// Here the close comes before the reward. The close must not cancel the payment, and the two
// events together must not pay twice.
TEST_F(BonusAwardTest, AVideoClosedFirstStillPaysExactlyOnce) {
  Start(tw::AdOutcome::ClosedFirst);
  OfferVideo();
  gift->OnClick();
  ASSERT_TRUE(game.StepUntil([&] { return gift->AwardsFinished() == 1; }, 60 * 10));
  // Leaves time for a second payment to turn up before the counter and the balance are checked.
  game.StepSeconds(3);
  EXPECT_EQ(gift->AwardsFinished(), 1);
  EXPECT_EQ(game.profile().Essence(), essence + worth);
  EXPECT_TRUE(run().InputAllowed());
}

TEST_F(BonusAwardTest, ASkippedOrFailedVideoGivesInputBackAfterAMomentAndPaysNothing) {
  for (tw::AdOutcome outcome : {tw::AdOutcome::Skip, tw::AdOutcome::Fail}) {
    Start(outcome);
    OfferVideo();
    gift->OnClick();
    EXPECT_FALSE(run().InputAllowed());
    ASSERT_TRUE(game.StepUntil([&] { return !network->IsShowing(); }, 60 * 3));
    game.Step();  // the close arrives with the network's update
    // Two checks bracket the 0.3 s delay: at 0.2 s after the close input is still locked, at 0.4 s
    // it is back.
    game.StepSeconds(0.2);
    EXPECT_FALSE(run().InputAllowed()) << static_cast<int>(outcome);
    game.StepSeconds(0.2);
    EXPECT_TRUE(run().InputAllowed()) << "input back 0.3 s after the close";
    // A late payment would have arrived by now, so the unchanged balance means that none was made.
    game.StepSeconds(3);
    EXPECT_EQ(game.profile().Essence(), essence);
    EXPECT_EQ(gift->AwardsFinished(), 0);
    EXPECT_TRUE(gift->gameObject().ActiveSelf()) << "the gift stays for another try";
    EXPECT_EQ(gift->CurrentShowDecision(), Bonus::ShowDecision::Video);
  }
}

TEST_F(BonusAwardTest, FiftyAwardsLeaveNoObjectsBehind) {
  Start(tw::AdOutcome::Off, 30);  // page gifts only: their chances are drawn each time
  tw::Random::Seed(11);
  tw::GameObject* parent = gift->gameObject().Parent();
  const size_t children = parent->ChildCount();
  for (int award = 1; award <= 50; ++award) {
    // Draws again until a gift comes up. With a page chance of about 0.19 that takes some five
    // tries. It relies on liking or rating still being open, so the test must not register either
    // of them.
    while (!gift->ShowIfActive()) {
    }
    ASSERT_NE(gift->CurrentShowDecision(), Bonus::ShowDecision::Video);
    const int before = game.profile().Essence();
    // Read before the spawn, which turns the content into pieces.
    const int value = ValueOf(*gift->Content());
    // Called directly, so the award runs without a tap or a visit to a page.
    gift->OnSpawnEssence();
    EXPECT_GT(parent->ChildCount(), children) << "the content became pieces";
    ASSERT_TRUE(game.StepUntil([&] { return gift->AwardsFinished() == award; }, 60 * 10));
    ASSERT_EQ(game.profile().Essence(), before + value);
  }
  // Gives the last pieces time to be removed. The child count must then match the one from before
  // the first award, or every gift would leave something behind.
  game.Step(2);
  EXPECT_EQ(parent->ChildCount(), children);
}

}  // namespace
}  // namespace tidewell::testing
