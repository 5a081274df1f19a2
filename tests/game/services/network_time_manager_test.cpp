// The network clock service in a headless runtime: fetch once, derive the time, gift tests.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/monotonic_clock.h"
#include "engine/core/runtime.h"
#include "engine/platform/analytics.h"
#include "game/services/network_time_manager.h"
#include "tests/game/services/network_time_responder.h"

namespace tidewell {
namespace {

using sntp_test::MakeSntpAnswer;
using sntp_test::SntpResponder;

constexpr float Frame = 1.0f / 60.0f;
// Compared below with 3600 seconds of device time, so the tests rely on the gift interval being
// one hour in microseconds.
constexpr int64_t Hour = NetworkTimeManager::GiftIntervalMicroseconds;
constexpr uint32_t Jan2024 = 3913056000u;  // 2024-01-01T00:00:00 UTC in NTP seconds

// The device's monotonic clock, moved by the tests only.
double g_deviceSeconds = 0;
// The runtime is given a plain function, which cannot capture anything, so the time it returns
// lives at namespace scope.
double DeviceSeconds() { return g_deviceSeconds; }

class RecordingAnalytics final : public tw::Analytics {
 public:
  struct Event {
    std::string name;
    tw::AnalyticsParams params;
  };
  void CustomEvent(std::string_view name, const tw::AnalyticsParams& params) override {
    // The name is copied into a string because a view need not outlive the call.
    events.push_back({std::string(name), params});
  }
  void StoreOpened(tw::StoreType) override {}
  void SocialShare(tw::ShareType, std::string_view) override {}
  std::vector<Event> events;
};

class NetworkTimeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::SetCurrentAnalytics(&analytics_);
    // The variable outlives a single test, so each one sets it back to the same start before
    // installing the clock.
    g_deviceSeconds = 1000;
    tw::SetMonotonicClock(&DeviceSeconds);
  }
  void TearDown() override {
    // The services go first, while the analytics and the clock they use are still installed. The
    // global pointers are cleared afterwards, since analytics_ ends with the fixture.
    runtime_.DestroyAll();
    NetworkTimeManager::OverrideTimeServer(std::nullopt);
    tw::SetCurrentAnalytics(nullptr);
    tw::SetMonotonicClock(nullptr);
  }

  NetworkTimeManager* AddService(const char* name = "NetworkTimeManager") {
    return tw::GameObject::Create(name)->AddComponent<NetworkTimeManager>();
  }
  /// Frames of `dt` seconds each, with the device's clock moving as much.
  void Frames(int n, float dt = Frame) {
    for (int i = 0; i < n; ++i) {
      // Moves before the frame runs, so the frame already sees the new time. Steps of 0.25 are
      // exact in binary, which lets the tests compare sums to the microsecond.
      g_deviceSeconds += dt;
      runtime_.Frame(dt);
    }
  }
  /// Runs frames (the device's clock standing still) until the query's outcome has been taken
  /// over; false if that takes more than five seconds of wall time.
  bool AwaitFetch(const NetworkTimeManager* clock) {
    // Measured in wall time, because the query really runs on another thread. The device clock
    // stands still meanwhile, so the first time read after the fetch is exactly the server's.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (clock->IsFetching()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // The outcome is taken over in a frame, so waiting without running frames would never end
      // the fetch.
      runtime_.Frame(Frame);
    }
    return true;
  }
  static tw::DateTime Jan2024At(int64_t offsetMicroseconds) {
    return NtpTimestampToDateTime(Jan2024, 0).AddMicroseconds(offsetMicroseconds);
  }

  tw::Runtime runtime_;
  RecordingAnalytics analytics_;
};

TEST_F(NetworkTimeManagerTest, FetchesOnceOnTheFirstFrameAndFollowsRealTime) {
  // The fraction counts in units of 1/2^32 second, so 0x80000000 is half a second: 500000
  // microseconds past the start of 2024.
  SntpResponder server({.reply = MakeSntpAnswer(Jan2024, 0x80000000u)});
  NetworkTimeManager::OverrideTimeServer(server.Server());
  NetworkTimeManager* clock = AddService();
  // The instance is registered as soon as the component is added, while the time stays unknown
  // until an answer has been taken over.
  EXPECT_EQ(NetworkTimeManager::Instance(), clock);
  EXPECT_FALSE(clock->IsTimeFetched());
  EXPECT_FALSE(clock->GetCurrentTimeUtc());

  Frames(1);
  ASSERT_TRUE(AwaitFetch(clock));
  ASSERT_TRUE(clock->IsTimeFetched());
  EXPECT_EQ(clock->GetCurrentTimeUtc(), Jan2024At(500000));
  EXPECT_EQ(clock->GetCurrentTimeUtc()->Kind(), tw::DateTimeKind::Utc);

  Frames(8, 0.25f);  // two real seconds
  // 8 frames of 0.25 s add 2000000 microseconds to the 500000 of the answer.
  EXPECT_EQ(clock->GetCurrentTimeUtc(), Jan2024At(2500000));
  EXPECT_EQ(server.Requests(), 1);

  ASSERT_EQ(analytics_.events.size(), 1u);
  EXPECT_EQ(analytics_.events[0].name, "time-fetched");
  EXPECT_EQ(analytics_.events[0].params, (tw::AnalyticsParams{{"succes", true}}));
}

TEST_F(NetworkTimeManagerTest, TimeSinceTheFetchIgnoresTheGameTimeScale) {
  SntpResponder server({.reply = MakeSntpAnswer(Jan2024, 0)});
  NetworkTimeManager::OverrideTimeServer(server.Server());
  NetworkTimeManager* clock = AddService();
  Frames(1);
  ASSERT_TRUE(AwaitFetch(clock));
  // At scale 0 the game's time stops, yet 4 frames of 0.25 s still move the network time by one
  // second.
  runtime_.SetTimeScale(0.0f);
  Frames(4, 0.25f);
  EXPECT_EQ(clock->GetCurrentTimeUtc(), Jan2024At(1000000));
}

TEST_F(NetworkTimeManagerTest, FailedFetchAnswersNoTimeAndNoGift) {
  struct Case {
    const char* what;
    std::optional<SntpResponder::Options> server;  // none: a host that does not resolve
  };
  // Cutting the answer to 40 bytes drops the transmit time, which starts at byte 40. The last case
  // sets leap 3, the protocol's mark for an unsynchronised clock, so its first byte is 192 + 24 +
  // 4 = 220.
  const Case cases[] = {
      {"name does not resolve", std::nullopt},
      {"server never answers", SntpResponder::Options{.silent = true}},
      {"answer too short", SntpResponder::Options{.reply = MakeSntpAnswer(Jan2024, 0), .replySize = 40}},
      {"server not synchronised", SntpResponder::Options{.reply = MakeSntpAnswer(Jan2024, 0, 3)}},
  };
  // Includes both ends of the date range: without a network time no last gift, however old or far
  // ahead, may yield an answer.
  const tw::DateTime lastGifts[] = {
      tw::DateTime(),
      *tw::DateTime::FromCivil({2017, 1, 1, 0, 0, 0, 0}, tw::DateTimeKind::Unspecified),
      tw::DateTime::FromMicroseconds(tw::DateTime::MinMicroseconds, tw::DateTimeKind::Utc),
      tw::DateTime::FromMicroseconds(tw::DateTime::MaxMicroseconds, tw::DateTimeKind::Utc),
  };
  for (const Case& c : cases) {
    // Optional because one case has no server, and filled in place because a responder can be
    // neither copied nor moved. It lives until the end of the pass, after the service has been
    // destroyed.
    std::optional<SntpResponder> server;
    if (c.server) {
      server.emplace(*c.server);
      // A short timeout of 300 ms, so the silent server fails well within the five seconds
      // AwaitFetch allows.
      NetworkTimeManager::OverrideTimeServer(server->Server(300));
    } else {
      // The ending .invalid is reserved and does not resolve in the public name system, so the
      // query fails before any server is reached.
      NetworkTimeManager::OverrideTimeServer(TimeServer{"time.invalid", 123, 300});
    }
    // Emptied for each case, so that exactly one event can be expected, on failure as on success.
    analytics_.events.clear();
    NetworkTimeManager* clock = AddService();
    Frames(1);
    ASSERT_TRUE(AwaitFetch(clock)) << c.what;
    EXPECT_FALSE(clock->IsTimeFetched()) << c.what;
    EXPECT_FALSE(clock->GetCurrentTimeUtc()) << c.what;
    for (const tw::DateTime& last : lastGifts) {
      EXPECT_FALSE(clock->IsGiftReady(last)) << c.what;
      EXPECT_FALSE(clock->TimeToNextGift(last)) << c.what;
    }
    ASSERT_EQ(analytics_.events.size(), 1u) << c.what;
    EXPECT_EQ(analytics_.events[0].name, "time-fetched");
    EXPECT_EQ(analytics_.events[0].params, (tw::AnalyticsParams{{"succes", false}})) << c.what;
    // Without this the next case's service would be a duplicate of the living one and remove
    // itself.
    runtime_.DestroyAll();
    EXPECT_EQ(NetworkTimeManager::Instance(), nullptr);
  }
}

TEST_F(NetworkTimeManagerTest, GiftIsDueOneHourAfterTheLastOne) {
  SntpResponder server({.reply = MakeSntpAnswer(Jan2024, 0)});
  NetworkTimeManager::OverrideTimeServer(server.Server());
  NetworkTimeManager* clock = AddService();
  Frames(1);
  ASSERT_TRUE(AwaitFetch(clock));
  // 6 frames of 0.25 s put the clock 1.5 s past the answer, so the gift tests run on a derived
  // time and not on the fetched one.
  Frames(6, 0.25f);
  const tw::DateTime now = *clock->GetCurrentTimeUtc();
  ASSERT_EQ(now, Jan2024At(1500000));

  struct Case {
    const char* what;
    tw::DateTime last;
    bool ready;
    int64_t left;
  };
  // What is left is last + Hour - now, and a gift is ready once that is 0 or less. Two hours ago
  // gives -Hour, not clamped to 0; an hour ahead gives 2 * Hour. The kind of the date changes
  // nothing: its reading is taken as it stands.
  const Case cases[] = {
      {"exactly one hour ago", now.AddMicroseconds(-Hour), true, 0},
      {"one microsecond short", now.AddMicroseconds(-Hour + 1), false, 1},
      {"just now", now, false, Hour},
      {"two hours ago", now.AddMicroseconds(-2 * Hour), true, -Hour},
      {"in the future", now.AddMicroseconds(Hour), false, 2 * Hour},
      {"one hour ago, unspecified kind", now.AddMicroseconds(-Hour).WithKind(tw::DateTimeKind::Unspecified),
       true, 0},
      {"one hour ago, local kind", now.AddMicroseconds(-Hour).WithKind(tw::DateTimeKind::Local), true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clock->IsGiftReady(c.last), c.ready) << c.what;
    EXPECT_EQ(clock->TimeToNextGift(c.last), c.left) << c.what;
  }

  // A gift stamped now becomes due as the real time passes.
  Frames(3, 0.25f);
  // 3 frames of 0.25 s take 750000 microseconds off the full hour.
  EXPECT_EQ(clock->TimeToNextGift(now), Hour - 750000);
}

TEST_F(NetworkTimeManagerTest, NoFrameWaitsForASilentServer) {
  // A server that never answers: the query waits out its 3000 ms on its own thread.
  SntpResponder server({.silent = true});
  NetworkTimeManager::OverrideTimeServer(server.Server(NetworkTimeManager::ReceiveTimeoutMs));
  NetworkTimeManager* clock = AddService();
  // Started after the service is added, so only the frames are timed. They do not sleep, so a
  // frame that waited for the 3000 ms query would break the half-second limit.
  const auto start = std::chrono::steady_clock::now();
  Frames(10);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 0.5) << "ten frames took " << seconds << " s";
  // The query is still under way after the frames, which shows that they passed beside it and not
  // after it.
  EXPECT_TRUE(clock->IsFetching());
  EXPECT_FALSE(clock->IsTimeFetched());
  EXPECT_TRUE(analytics_.events.empty()) << "the outcome is reported when it is known";
}

TEST_F(NetworkTimeManagerTest, TimeSinceTheFetchFollowsTheDeviceClockNotTheClampedFrames) {
  SntpResponder server({.reply = MakeSntpAnswer(Jan2024, 0)});
  NetworkTimeManager::OverrideTimeServer(server.Server());
  NetworkTimeManager* clock = AddService();
  Frames(1);
  ASSERT_TRUE(AwaitFetch(clock));
  // One stalled frame of a minute (the frame clocks count a third of a second of it).
  Frames(1, 60.0f);
  // The whole minute counts, 60 * 1000000 microseconds, because the time comes from the device
  // clock and not from summed frame times.
  EXPECT_EQ(clock->GetCurrentTimeUtc(), Jan2024At(60000000));
  // The app asleep for an hour: no frames at all.
  g_deviceSeconds += 3600;
  // No frame ran since the clock moved, so the time must be worked out when it is asked for.
  EXPECT_EQ(clock->GetCurrentTimeUtc(), Jan2024At(60000000 + Hour));
}

TEST_F(NetworkTimeManagerTest, SingleInstanceSurvivesSceneLoadsAndDuplicatesRemoveThemselves) {
  SntpResponder server({.reply = MakeSntpAnswer(Jan2024, 0)});
  NetworkTimeManager::OverrideTimeServer(server.Server());
  NetworkTimeManager* first = AddService("First");
  Frames(1);
  ASSERT_TRUE(AwaitFetch(first));
  ASSERT_TRUE(first->IsTimeFetched());

  NetworkTimeManager* duplicate = AddService("Second");
  // Taken while the duplicate still exists. The reference tests false once its object is
  // destroyed, whereas the plain pointer must not be used after that.
  tw::Ref<tw::GameObject> duplicateObject(&duplicate->gameObject());
  Frames(2);
  EXPECT_FALSE(duplicateObject);
  EXPECT_EQ(NetworkTimeManager::Instance(), first);

  // An ordinary object as a control: its end shows that the load really cleared the scene, so the
  // service's survival means something.
  tw::Ref<tw::GameObject> sceneObject(tw::GameObject::Create("SceneOnly"));
  runtime_.LoadSceneNow("Game");
  Frames(2);
  EXPECT_FALSE(sceneObject);
  ASSERT_EQ(NetworkTimeManager::Instance(), first);
  // The service keeps its fetched time across the load, so no second query is needed.
  EXPECT_TRUE(first->IsTimeFetched());

  EXPECT_EQ(server.Requests(), 1);  // once per application start, whatever else is created
  EXPECT_EQ(analytics_.events.size(), 1u);
}

}  // namespace
}  // namespace tidewell
