// The desktop ad network: the key check, availability in play, and the events of each outcome.
#include "engine/platform/desktop_ad_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

// Drives the desktop ad network with made-up time and compares the events it sends its listener,
// written as plain words, with an expected list. Apart from the check of the key's format, a test
// starts a network with a listener and then steps it through Clock, whose Update calls move the
// ready delay and the video along. ShowRewardedVideo sends nothing by itself: its events come with
// later updates, so a test keeps stepping before it looks at them.
class Recorder final : public AdNetworkListener {
 public:
  void OnRewardedVideoOpened() override { events.push_back("opened"); }
  void OnRewardedVideoClosed() override { events.push_back("closed"); }
  void OnRewardedVideoAvailabilityChanged(bool available) override {
    events.push_back(available ? "available" : "unavailable");
  }
  void OnRewardedVideoStarted() override { events.push_back("started"); }
  void OnRewardedVideoEnded() override { events.push_back("ended"); }
  void OnRewardedVideoRewarded(std::string_view) override { events.push_back("rewarded"); }
  void OnRewardedVideoShowFailed(std::string_view) override { events.push_back("failed"); }
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Steps the network in 1/60 s frames of real time.
struct Clock {
  DesktopAdNetwork& net;
  double now = 0;
  void Run(double seconds) {
    // The small slack absorbs rounding in the summed steps, which could otherwise add a frame:
    // Run(0.5) makes 30 updates. A length that is no whole number of frames is rounded up, so
    // Run(0.01) makes one.
    for (double end = now + seconds; now < end - 1e-9;) {
      now += 1.0 / 60.0;
      net.Update(now);
    }
  }
};

TEST(AdAppKey, EightHexCharactersOnly) {
  struct Case {
    const char* key;
    bool ok;
  };
  // The last case is eight characters long, so it is the space that gets it refused, not the
  // length.
  for (const Case& c :
       {Case{"1a2B3c4D", true}, Case{"00000000", true}, Case{"1a2b3c4", false}, Case{"1a2b3c4d5", false},
        Case{"1a2b3c4g", false}, Case{"", false}, Case{"1a2b 3c4", false}})
    EXPECT_EQ(IsValidAdAppKey(c.key), c.ok) << c.key;
}

TEST(DesktopAdNetwork, ARefusedKeyOrOffModeNeverHasAVideo) {
  for (AdOutcome outcome : {AdOutcome::Watch, AdOutcome::Off}) {
    DesktopAdNetwork net(outcome);
    Recorder r;
    // Each round has one reason to be refused: Off gets a well-formed key, Watch a malformed one.
    EXPECT_FALSE(net.Start(outcome == AdOutcome::Off ? "1a2b3c4d" : "not-a-key", &r));
    Clock clock{net};
    clock.Run(30);
    EXPECT_FALSE(net.IsRewardedVideoAvailable());
    net.ShowRewardedVideo();
    clock.Run(1);
    // Asking for a video that is not there still gets an answer, and 30 seconds of updates before
    // it sent no availability event.
    EXPECT_EQ(r.events, Events{"failed"});
  }
}

TEST(DesktopAdNetwork, BecomesReadyAfterTheDelayAndAgainAfterEachShow) {
  DesktopAdNetwork net(AdOutcome::Reward);
  Recorder r;
  ASSERT_TRUE(net.Start("1a2b3c4d", &r));
  Clock clock{net};
  // Run overshoots by less than one frame, about 0.017 s, so this stays short of the delay; the
  // next 0.2 s go past it.
  clock.Run(DesktopAdNetwork::ReadyDelaySeconds - 0.1);
  EXPECT_FALSE(net.IsRewardedVideoAvailable());
  clock.Run(0.2);
  EXPECT_TRUE(net.IsRewardedVideoAvailable());
  net.ShowRewardedVideo();
  // Availability drops inside the call, without waiting for an update.
  EXPECT_FALSE(net.IsRewardedVideoAvailable());
  clock.Run(DesktopAdNetwork::VideoSeconds + 0.1);
  EXPECT_FALSE(net.IsRewardedVideoAvailable()) << "not ready straight after a show";
  clock.Run(DesktopAdNetwork::ReadyDelaySeconds);
  EXPECT_TRUE(net.IsRewardedVideoAvailable());
}

TEST(DesktopAdNetwork, EachOutcomeSendsItsEventsInOrder) {
  struct Case {
    AdOutcome outcome;
    bool playerSkips;
    Events events;  // after the show
  };
  const Events watched{"unavailable", "opened", "started", "ended", "rewarded", "closed"};
  // ClosedFirst sends the reward after "closed", so a listener cannot take closing as proof that
  // no reward follows. Fail never opens, so it has no "closed" either.
  const Case cases[] = {
      {AdOutcome::Watch, false, watched},
      {AdOutcome::Watch, true, {"unavailable", "opened", "started", "closed"}},
      {AdOutcome::Reward, true, watched},  // Skip is ignored
      {AdOutcome::Skip, false, {"unavailable", "opened", "started", "closed"}},
      {AdOutcome::Fail, false, {"unavailable", "failed"}},
      {AdOutcome::ClosedFirst, false, {"unavailable", "opened", "started", "ended", "closed", "rewarded"}},
  };
  for (const Case& c : cases) {
    DesktopAdNetwork net(c.outcome);
    Recorder r;
    ASSERT_TRUE(net.Start("1a2b3c4d", &r));
    Clock clock{net};
    clock.Run(DesktopAdNetwork::ReadyDelaySeconds + 0.1);
    ASSERT_EQ(r.events, Events{"available"});
    // Leaves only the show's own events to compare.
    r.events.clear();
    net.ShowRewardedVideo();
    EXPECT_TRUE(r.events.empty()) << "events wait for the next update";
    // Half a second in, the video has started and not ended, so Skip meets it while it plays.
    clock.Run(0.5);
    if (c.playerSkips) net.Skip();
    // At most 600 frames, 10 s, so a show that never ends fails the test instead of hanging it.
    for (int frame = 0; frame < 600 && net.IsShowing(); ++frame) clock.Run(1.0 / 60.0);
    // One more update for events still waiting when IsShowing turns false.
    clock.Run(1.0 / 60.0);
    EXPECT_FALSE(net.IsShowing());
    EXPECT_EQ(r.events, c.events) << static_cast<int>(c.outcome) << " skip " << c.playerSkips;
  }
}

TEST(DesktopAdNetwork, TheCountdownIsRealTimeAndStopsWhileThePlayerIsAway) {
  DesktopAdNetwork net(AdOutcome::Watch);
  Recorder r;
  ASSERT_TRUE(net.Start("1a2b3c4d", &r));
  Clock clock{net};
  clock.Run(DesktopAdNetwork::ReadyDelaySeconds + 0.1);
  net.ShowRewardedVideo();
  clock.Run(2);
  // 2 of 5 seconds have gone; the tolerance covers a frame of rounding.
  EXPECT_NEAR(net.SecondsLeft(), 3, 0.05);
  net.OnApplicationPause(true);
  // Longer than the 3 seconds left, so the video would be over if time away counted.
  clock.Run(10);
  EXPECT_TRUE(net.IsShowing());
  net.OnApplicationPause(false);
  clock.Run(3.1);
  EXPECT_FALSE(net.IsShowing());
  EXPECT_EQ(net.SecondsLeft(), 0);
}

}  // namespace
}  // namespace tw
