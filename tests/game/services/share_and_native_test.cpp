// The headless bridge's record of what the game asks of the phone: the gift's pages, the share of
// a captured picture, the back key; and the desktop's service screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input_event.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/platform/desktop_game_service.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/recording_native_bridge.h"
#include "engine/platform/screen.h"
#include "game/rewards/bonus.h"
#include "game/services/ad_manager.h"
#include "game/services/game_service_manager.h"
#include "game/services/main_share_btn.h"
#include "game/services/service_screens.h"
#include "game/services/service_settings.h"
#include "game/services/share_cam.h"
#include "tests/game/services/service_game.h"

namespace tidewell::testing {
namespace {

namespace fs = std::filesystem;

// Runs a whole headless game and checks what it asks of the phone and shows on the desktop's
// service screens. The tests act through the game's own objects, with a click on the share button
// or the gift, or a Back event pushed into the input, and then step frames so the game can
// respond. Calls to the phone are recorded in the data folder as one JSON object per line, and
// NativeCalls reads them back in order. A missing file gives an empty list, which the tests take
// to mean that nothing was called.
std::vector<nlohmann::json> NativeCalls(const ServiceGame& g) {
  std::ifstream in(g.dir.Path() / tw::NativeCallsFileName);
  std::vector<nlohmann::json> calls;
  for (std::string line; std::getline(in, line);) calls.push_back(nlohmann::json::parse(line));
  return calls;
}

// Width and height from a PNG file's header (the IHDR chunk).
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // The first 24 bytes are the 8-byte signature, the chunk's length and type with 4 bytes each,
  // then width at 16 and height at 20. Starting from zeros, a missing or very short file reads as
  // size 0 and fails the caller's check.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // PNG stores its numbers with the high byte first: 00 00 04 00 is 4 * 256 = 1024.
  auto be = [&](int at) {
    return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
           uint32_t{header[at + 3]};
  };
  return {be(16), be(20)};
}

// Saves a best level before the start, because the game reads its progress as it boots. The button
// is borrowed from the running scene, so the pointer is good only while the game's host lives.
class ShareTest : public ::testing::Test {
 protected:
  void Start(const ServiceOptions& services = {}) {
    game.Store(12);
    game.Start(services);
    // The main screen's own button, which finds the scene's share camera by itself.
    share = tw::GameObject::Find("/UI/Main/ServiceButtons/Share")->GetComponent<MainShareBtn>();
    game.Step();
  }
  ServiceGame game;
  MainShareBtn* share = nullptr;
};

TEST_F(ShareTest, ASharedPictureIsWrittenWholeAtTheCamerasShapeAndSentWithTheInvitation) {
  Start({.platform = tw::DevicePlatform::Android});
  share->OnClick();
  game.Step();
  ASSERT_EQ(share->Shares(), 1);
  EXPECT_EQ(share->LastShare(), orvel::native::ShareOutcome::Shared);
  const fs::path picture = game.dir.Path() / "screenshot.png";
  const auto [w, h] = PngSize(picture);
  EXPECT_EQ(h, 1024u);
  // The height is fixed and the width follows the screen, rounded to the nearest pixel: an aspect
  // of 0.5625 would give 576.
  EXPECT_EQ(w, static_cast<uint32_t>(std::lround(tw::Screen::Aspect() * 1024)));
  // The picture is first written under the temporary name; a leftover there would mean that the
  // last step, giving it its final name, did not happen.
  EXPECT_FALSE(fs::exists(picture.string() + ".tmp"));
  const std::vector<nlohmann::json> calls = NativeCalls(game);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["call"], "Share");
  EXPECT_EQ(calls[0]["text"],
            "Can you reach the surface? #tidewell " + ServiceSettings::Current().androidStoreLink);
  EXPECT_EQ(calls[0]["image"], picture.string());
  EXPECT_TRUE(ServiceScreens::Instance()->NoticeShown());
  EXPECT_EQ(ServiceScreens::Instance()->NoticeText(), "Screenshot saved");
  // Steps 0.1 s, or 6 frames, past the notice's time, so the check does not hang on the exact
  // frame in which it closes.
  game.StepSeconds(ServiceScreens::NoticeSeconds + 0.1);
  EXPECT_FALSE(ServiceScreens::Instance()->NoticeShown());
}

TEST_F(ShareTest, TheLinkFollowsThePlatformAndTwoQuickClicksShareOnce) {
  Start();
  share->OnClick();
  // No frame has run since the first click, so this one must not start a second share. After the
  // frames below the button is free again, and the next click brings the count to 2.
  share->OnClick();
  game.Step(3);
  EXPECT_EQ(share->Shares(), 1);
  share->OnClick();
  game.Step();
  EXPECT_EQ(share->Shares(), 2);
  EXPECT_EQ(NativeCalls(game).back()["text"],
            "Can you reach the surface? #tidewell " + ServiceSettings::Current().webLink);
}

TEST_F(ShareTest, APictureThatCannotBeWrittenIsNotSharedAndTheGameRunsOn) {
  Start();
  // The directory takes the temporary file's name, and its child keeps a plain remove from
  // clearing it out of the way.
  fs::create_directories(game.dir.Path() / "screenshot.png.tmp" /
                         "blocked");  // the temporary file cannot be made
  share->OnClick();
  game.Step();
  EXPECT_EQ(share->LastShare(), orvel::native::ShareOutcome::PictureNotWritten);
  EXPECT_TRUE(NativeCalls(game).empty()) << "nothing shared";
  EXPECT_FALSE(fs::exists(game.dir.Path() / "screenshot.png"));
  EXPECT_EQ(ServiceScreens::Instance()->NoticeText(), "Screenshot could not be saved");
  // A second of further frames shows that the failure neither stopped the game nor moved it out of
  // its pre-game.
  game.StepSeconds(1);
  EXPECT_EQ(game.host->FindGame()->state(), Game::State::PreGame);
}

TEST_F(ShareTest, AReadOnlyDataFolderSharesNothingAndTheGameRunsOn) {
  Start();
  const fs::path folder = game.dir.Path();
  // With read and enter rights only, the folder can still be listed but no file can be created in
  // it.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // Permissions do not bind every user, root for one, so the test tries a write itself before it
  // relies on them.
  const bool writable = std::ofstream(folder / "probe").good();
  if (writable) {
    fs::remove(folder / "probe");
    // The rights come back on this way out too, so the temporary folder can be cleared away after
    // the skip.
    fs::permissions(folder, fs::perms::owner_all);
    GTEST_SKIP() << "this user writes into read-only folders";
  }
  share->OnClick();
  game.Step();
  EXPECT_EQ(share->LastShare(), orvel::native::ShareOutcome::PictureNotWritten);
  EXPECT_FALSE(fs::exists(folder / "screenshot.png"));
  EXPECT_TRUE(NativeCalls(game).empty()) << "nothing shared";
  EXPECT_EQ(ServiceScreens::Instance()->NoticeText(), "Screenshot could not be saved");
  game.StepSeconds(1);
  EXPECT_EQ(game.host->FindGame()->state(), Game::State::PreGame);
  fs::permissions(folder, fs::perms::owner_all);
}

// Starts with adverts off, so page offers are the only gifts left. The random numbers are seeded
// after the start, so whatever the boot has drawn does not change the run of offers.
class PageGiftTest : public ::testing::Test {
 protected:
  void Start() {
    game.Store(30);  // both page offers open
    game.Start({.ads = tw::AdOutcome::Off});
    gift = tw::GameObject::Find("/CameraRig/Main/Bonus")->GetComponent<Bonus>();
    tw::Random::Seed(3);
  }
  // The gift picks its offer at random, so this asks again until the wanted one comes up. The
  // limit turns an offer that never comes into a failure instead of an endless loop. FAIL leaves
  // only this helper; the calling test goes on.
  void ShowUntil(Bonus::ShowDecision wanted) {
    for (int i = 0; i < 10000; ++i)
      if (gift->ShowIfActive() && gift->CurrentShowDecision() == wanted) return;
    FAIL() << "never offered";
  }
  ServiceGame game;
  Bonus* gift = nullptr;
};

TEST_F(PageGiftTest, TheReviewAndSocialGiftsOpenTheirPagesWithTheSettingsIdsAndAreMarkedOnTheTap) {
  Start();
  const ServiceSettings& ids = ServiceSettings::Current();
  ShowUntil(Bonus::ShowDecision::Rate);
  gift->OnClick();
  // Checked before any frame runs, since the mark has to be set by the tap itself and not by the
  // award that follows.
  EXPECT_TRUE(game.profile().RatedGame());
  EXPECT_FALSE(game.profile().CanRate()) << "a review gift cannot be farmed";
  // The award plays out over frames. It has to finish before the next gift is asked for, and the
  // count goes up by one for each gift.
  ASSERT_TRUE(game.StepUntil([&] { return gift->AwardsFinished() == 1; }));
  ShowUntil(Bonus::ShowDecision::Facebook);
  gift->OnClick();
  EXPECT_TRUE(game.profile().LikedOnFacebook());
  ASSERT_TRUE(game.StepUntil([&] { return gift->AwardsFinished() == 2; }));
  const std::vector<nlohmann::json> calls = NativeCalls(game);
  ASSERT_EQ(calls.size(), 2u);
  // Comparing whole objects also catches a field too many or one missing, which checks of single
  // fields would let through.
  EXPECT_EQ(calls[0], (nlohmann::json{{"call", "Review"},
                                      {"androidPackageName", ids.androidPackageName},
                                      {"iosAppId", ids.iosAppId}}));
  EXPECT_EQ(calls[1], (nlohmann::json{{"call", "ShowFacebookPage"},
                                      {"pageName", ids.facebookPageName},
                                      {"pageId", ids.facebookPageId}}));
  // One refusal would prove little when the offer is random, so the gift is asked a thousand
  // times.
  for (int i = 0; i < 1000; ++i)
    EXPECT_FALSE(gift->ShowIfActive()) << "both pages used: no gift without a video";
}

// Counts each call and reports failure: the comma expression adds one first and then yields false.
class FailingBridge final : public tw::NativeBridge {
 public:
  bool Review(std::string_view, std::string_view) override { return ++calls, false; }
  bool ShowAppInStore(std::string_view, std::string_view) override { return ++calls, false; }
  bool ShowFacebookPage(std::string_view, std::string_view) override { return ++calls, false; }
  bool Share(std::string_view, const fs::path&) override { return ++calls, false; }
  bool MoveTaskToBack() override { return ++calls, false; }
  int calls = 0;
};

TEST_F(PageGiftTest, AFailingBridgeStillLetsTheGiftPay) {
  FailingBridge failing;
  // The call hands back the bridge that was in place. It is kept and put back at the end, because
  // the failing one is a local that must not stay installed after the test.
  tw::NativeBridge* recording = tw::SetCurrentNativeBridge(&failing);
  Start();
  ShowUntil(Bonus::ShowDecision::Rate);
  const int before = game.profile().Essence();
  gift->OnClick();
  EXPECT_EQ(failing.calls, 1);
  ASSERT_TRUE(game.StepUntil([&] { return gift->AwardsFinished() == 1; }));
  // Only a gain is checked, so the test holds whatever amount the gift pays.
  EXPECT_GT(game.profile().Essence(), before);
  EXPECT_TRUE(game.host->FindGame()->InputAllowed());
  // The game goes first, while the failing bridge is still alive and installed, so nothing in its
  // shutdown can reach a bridge that is gone.
  game.host.reset();
  tw::SetCurrentNativeBridge(recording);
}

TEST(BackKey, InThePreGameSavesThenSendsTheGameToTheBackgroundAndItRunsOn) {
  ServiceGame game;
  game.Store(12);
  game.Start();
  game.profile().AddToEssence(7);  // not saved yet
  game.host->Input().Push(tw::InputEventType::Back, 0, 0, 0);
  game.Step();
  // SavedInt opens the store anew from the data folder, so it sees what was really written; a
  // value never saved would read as -1.
  EXPECT_EQ(game.SavedInt(SaveGameManager::EssenceTag), 7) << "saved before going away";
  const std::vector<nlohmann::json> calls = NativeCalls(game);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["call"], "MoveTaskToBack");
  game.Step(30);
  EXPECT_EQ(game.host->FindGame()->state(), Game::State::PreGame);
  EXPECT_TRUE(game.host->FindGame()->InputAllowed());
}

TEST(ServiceScreensTest, EscapeSkipsTheVideoAndClosesTheListingWithoutLeavingTheGame) {
  ServiceGame game;
  game.Store(12, 240);
  game.Start();
  auto* ads = dynamic_cast<tw::DesktopAdNetwork*>(tw::CurrentAdNetwork());
  ServiceScreens& screens = *ServiceScreens::Instance();
  // The video is not ready at once, so frames run until the network offers one.
  ASSERT_TRUE(game.StepUntil([&] { return ads->IsRewardedVideoAvailable(); }));
  AdManager::Instance()->ShowRewardVideo();
  game.Step(2);
  EXPECT_TRUE(screens.VideoShown());
  EXPECT_TRUE(tw::GameObject::Find("/ServiceScreens/Video/Skip")->ActiveSelf());
  game.host->Input().Push(tw::InputEventType::Back, 0, 0, 0);
  game.Step(2);
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_FALSE(screens.VideoShown());

  GameServiceManager::Instance()->PostHighscore();
  // Gives the posted score half a second of frames to arrive before the listing is opened.
  game.StepSeconds(0.5);
  GameServiceManager::Instance()->ShowLeaderboard();
  game.Step(2);
  EXPECT_TRUE(screens.ListingShown());
  // 240 is the best score put into the save file at the top, so the listing shows the player's own
  // points.
  EXPECT_NE(screens.ListingText().find("240"), std::string::npos) << screens.ListingText();
  game.host->Input().Push(tw::InputEventType::Back, 0, 0, 0);
  game.Step(2);
  EXPECT_FALSE(screens.ListingShown());
  // With no screen open, the same key in the pre-game sends the game to the background, as the
  // BackKey test shows. An empty record proves that the video and the listing each used up their
  // key press.
  EXPECT_TRUE(NativeCalls(game).empty()) << "the back key was the listing's: " << NativeCalls(game).size();
}

}  // namespace
}  // namespace tidewell::testing
