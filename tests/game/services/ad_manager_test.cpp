// The video pacing and the handling of the network's reports, over a network the test drives.
#include "game/services/ad_manager.h"

#include <gtest/gtest.h>

#include "engine/platform/ad_network.h"
#include "tests/game/services/service_game.h"

namespace tidewell::testing {
namespace {

// Stands in for the network: it keeps the listener the manager hands to Start, so a test raises
// the network's reports by calling that listener itself, and it counts calls so a test can tell
// what the manager asked for.
class FakeNetwork final : public tw::AdNetwork {
 public:
  bool Start(std::string_view appKey, tw::AdNetworkListener* l) override {
    key = std::string(appKey);
    listener = l;
    return true;
  }
  bool IsRewardedVideoAvailable() const override {
    // Mutable, because the query is const; the count shows that readiness is asked for anew and
    // not remembered.
    ++asked;
    return ready;
  }
  void ShowRewardedVideo() override { ++shows; }
  void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
  void Update(double) override {}

  std::string key;
  tw::AdNetworkListener* listener = nullptr;
  bool ready = true;
  mutable int asked = 0;
  int shows = 0, pauses = 0;
};

// Both limits are strict: two game overs pass at 40.001 seconds but not at 40.0, and one game over
// fails even after 1000.
TEST(AdPacing, NeedsMoreThanOneGameOverAndMoreThanFortySeconds) {
  struct Case {
    int gameOvers;
    double seconds;
    bool allowed;
  };
  for (const Case& c : {Case{1, 1000, false}, Case{2, 40.001, true}, Case{2, 40.0, false},
                        Case{2, 39.99, false}, Case{0, 1000, false}, Case{7, 41, true}})
    EXPECT_EQ(AdManager::PacingAllows(c.gameOvers, c.seconds), c.allowed) << c.gameOvers << " " << c.seconds;
}

class AdManagerTest : public ::testing::Test {
 protected:
  void Start(int bestLevel) {
    game.Store(bestLevel);
    game.Make();
    // Has to come before Boot, where the manager starts the network; the key and the listener used
    // by the tests come from that start.
    tw::SetCurrentAdNetwork(&network);
    game.Boot();
    ads = AdManager::Instance();
    ads->OnRewardVideoClosed.Add([this] { ++closed; });
    ads->OnRewardVideoRewarded.Add([this] { ++rewarded; });
  }
  void TearDown() override {
    // The host goes while the fake is still installed; only then is the global pointer cleared, as
    // the fake dies with the fixture.
    game.host.reset();
    tw::SetCurrentAdNetwork(nullptr);
  }

  ServiceGame game;
  FakeNetwork network;
  AdManager* ads = nullptr;
  int closed = 0, rewarded = 0;
};

TEST_F(AdManagerTest, StartsTheNetworkWithTheSettingsKey) {
  Start(12);
  EXPECT_EQ(network.key, "7c3e91a4");
  EXPECT_TRUE(ads->NetworkStarted());
}

TEST_F(AdManagerTest, AnExperiencedPlayerWaitsOnlyForTwoGameOvers) {
  Start(12);
  ads->OnGameOver();
  EXPECT_FALSE(ads->CanShowRewardVideo());
  ads->OnGameOver();
  EXPECT_TRUE(ads->CanShowRewardVideo());
  network.ready = false;
  const int asked = network.asked;
  EXPECT_FALSE(ads->CanShowRewardVideo());
  EXPECT_GT(network.asked, asked) << "the network is asked every time";
  network.ready = true;
  // The two game overs that follow meet the count again, so the refusal after them can only come
  // from the time test; 40.5 seconds then exceed the limit of 40.
  ads->OfferedVideo();
  ads->OnGameOver();
  ads->OnGameOver();
  EXPECT_FALSE(ads->CanShowRewardVideo()) << "an offer restarts the time test";
  game.StepSeconds(40.5);
  EXPECT_TRUE(ads->CanShowRewardVideo());
}

TEST_F(AdManagerTest, ANewPlayerAlsoWaitsFortySecondsFromStartUp) {
  Start(10);
  ads->OnGameOver();
  ads->OnGameOver();
  EXPECT_FALSE(ads->CanShowRewardVideo());
  game.StepSeconds(41);
  EXPECT_TRUE(ads->CanShowRewardVideo());
}

TEST_F(AdManagerTest, ShowsOnlyAReadyVideo) {
  Start(12);
  network.ready = false;
  ads->ShowRewardVideo();
  EXPECT_EQ(network.shows, 0);
  network.ready = true;
  ads->ShowRewardVideo();
  EXPECT_EQ(network.shows, 1);
}

TEST_F(AdManagerTest, CloseAndShowFailedBothRaiseClosedAndRestartTheTimeTest) {
  Start(12);
  // The first pass closes normally, the second reports a failed show. The 41 seconds at the end of
  // a pass let the next one begin with a video allowed, and only the first pass sends a reward.
  for (int failed = 0; failed < 2; ++failed) {
    ads->OnGameOver();
    ads->OnGameOver();
    ASSERT_TRUE(ads->CanShowRewardVideo());
    const int before = closed;
    if (failed) {
      network.listener->OnRewardedVideoShowFailed("no fill");
    } else {
      network.listener->OnRewardedVideoStarted();
      network.listener->OnRewardedVideoRewarded("placement");
      network.listener->OnRewardedVideoClosed();
    }
    EXPECT_EQ(closed, before + 1);
    EXPECT_FALSE(ads->CanShowRewardVideo()) << "closed restarts the time test";
    game.StepSeconds(41);
  }
  EXPECT_EQ(rewarded, 1);
}

TEST_F(AdManagerTest, TheTestRoutineClosesThenRewards) {
  Start(12);
  // The routine runs up to its first wait inside this call, so closed is already 1 before a frame
  // has passed.
  ads->StartRoutine(ads->ShowCoTest());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewarded, 0);
  game.StepSeconds(0.25);
  EXPECT_EQ(rewarded, 1);
}

}  // namespace
}  // namespace tidewell::testing
