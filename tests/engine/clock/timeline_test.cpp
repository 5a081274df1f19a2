// Time lines under global clocks: time, frame time, scales, animator speed and field reading.
#include "engine/clock/timeline.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/clock/clock_components.h"
#include "engine/clock/global_clock.h"
#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace tw {
namespace {

// Runs a Runtime in fixed steps of 1/60 s and checks what a Timeline reports while global clocks,
// its own scale and the runtime's scale change. The usual path is to set a scale on a clock
// obtained by name, bind a time line to it, run frames and compare the time gathered. Later tests
// hand a time line to routines as their source of time and fill one from JSON fields. Times are
// sums over many float steps, so they are compared with a tolerance.
constexpr float kDt = 1.0f / 60;

class TimelineTest : public ::testing::Test {
 protected:
  // The registry outlives the fixture, so without this a scale set on "Game" in one test would
  // carry over into the next.
  TimelineTest() { ClockRegistry::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kDt);
  }
  Timeline& MakeTimeline(std::string_view clock, float scale = 1) {
    return *GameObject::Create("Timed")->AddComponent<Timeline>(clock, scale);
  }
  Runtime rt;
};

TEST_F(TimelineTest, FollowsASlowedClock) {
  Clock("Game").SetLocalTimeScale(0.5f);
  Timeline& tl = MakeTimeline("Game");
  EXPECT_EQ(tl.BoundClock(), &Clock("Game"));
  Frames(60);
  EXPECT_NEAR(tl.Time(), 0.5, 1e-5);
  EXPECT_NEAR(tl.DeltaTime(), kDt * 0.5f, 1e-7);
  EXPECT_NEAR(tl.TimeScale(), 0.5f, 1e-6);
  EXPECT_NEAR(tl.AnimationSpeed(), 0.5f, 1e-6);
  EXPECT_NEAR(tl.UnscaledTime(), 1.0, 1e-5);
  EXPECT_NEAR(tl.UnscaledDeltaTime(), kDt, 1e-7);

  tl.SetLocalTimeScale(3);  // own scale multiplies the clock's
  // A new scale counts only for frames still to come; the time already gathered stays as it was.
  EXPECT_NEAR(tl.Time(), 0.5, 1e-5);
  EXPECT_NEAR(tl.TimeScale(), 1.5f, 1e-6);
  Frames(60);
  // 0.5 s so far plus 60 frames at 0.5 * 3 = 1.5 gives 2.0.
  EXPECT_NEAR(tl.Time(), 2.0, 1e-5);

  Clock("Game").SetLocalTimeScale(0);  // the clock pauses every time line on it
  Frames(30);
  EXPECT_NEAR(tl.Time(), 2.0, 1e-5);
  EXPECT_EQ(tl.DeltaTime(), 0.0f);
  EXPECT_NEAR(tl.UnscaledDeltaTime(), kDt, 1e-7);
}

TEST_F(TimelineTest, RuntimeScaleCountsInTimeScaleButNotInAnimationSpeed) {
  rt.SetTimeScale(0.5f);
  Clock("Game").SetLocalTimeScale(2);
  Timeline& tl = MakeTimeline("Game", 1.5f);
  Frames(60);
  // All three scales multiply: 0.5 of the runtime, 2 of the clock and 1.5 of its own give 1.5.
  EXPECT_NEAR(tl.TimeScale(), 1.5f, 1e-6);
  EXPECT_NEAR(tl.AnimationSpeed(), 3.0f, 1e-6);  // times the runtime's scaled delta (already halved)
  EXPECT_NEAR(tl.DeltaTime(), kDt * 1.5f, 1e-7);
  EXPECT_NEAR(tl.Time(), 1.5, 1e-5);
}

TEST_F(TimelineTest, StartsAtZeroAndRebindingKeepsTime) {
  // Half a second passes before the time line exists, so one that took over the runtime's time
  // would start at 0.5.
  Frames(30);
  Timeline& tl = MakeTimeline("");
  EXPECT_EQ(tl.BoundClock(), nullptr);
  EXPECT_EQ(tl.Time(), 0.0);
  Frames(30);
  EXPECT_NEAR(tl.Time(), 0.5, 1e-5);
  Clock("Slow").SetLocalTimeScale(0.25f);
  tl.SetClock("Slow");
  EXPECT_EQ(tl.ClockName(), "Slow");
  EXPECT_NEAR(tl.Time(), 0.5, 1e-5);
  Frames(60);
  // The 0.5 s from before the rebinding is kept, and 60 frames at 0.25 add 0.25.
  EXPECT_NEAR(tl.Time(), 0.75, 1e-5);
}

TEST_F(TimelineTest, TimeNeverGoesBackWhenItsClockIsReset) {
  Timeline& tl = MakeTimeline("Game");
  Frames(60);
  ASSERT_NEAR(tl.Time(), 1.0, 1e-5);
  ClockRegistry::Reset();  // the clock restarts from 0
  // Read before another frame runs, so the time must hold even while the new clock stands at 0.
  EXPECT_NEAR(tl.Time(), 1.0, 1e-5);
  Frames(30);
  EXPECT_NEAR(tl.Time(), 1.5, 1e-5);
}

TEST_F(TimelineTest, AnimatorsFindTheNearestTimeline) {
  Clock("Game").SetLocalTimeScale(0.5f);
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root);
  GameObject* figure = GameObject::Create("Figure", child);
  GameObject* loose = GameObject::Create("Loose");
  root->AddComponent<Timeline>("Game");
  figure->AddComponent<Timeline>("Game", 4.0f);
  // Child has no time line of its own, so Root's answers: 0.5 * 1. Figure's own comes first and
  // gives 0.5 * 4 = 2.
  EXPECT_NEAR(Timeline::AnimationSpeedOf(*child), 0.5f, 1e-6);
  EXPECT_NEAR(Timeline::AnimationSpeedOf(*figure), 2.0f, 1e-6);
  // With no time line on the object or above it, the speed falls back to 1.
  EXPECT_EQ(Timeline::AnimationSpeedOf(*loose), 1.0f);
  EXPECT_EQ(Timeline::Find(*loose), nullptr);
}

// Notes the frame number at which each wait ends, in the order the waits end.
class Waiter : public Component {
 public:
  Routine WaitOn(const TimeSource* source, float seconds) {
    co_await Seconds{seconds, source};
    resumedAt.push_back(Runtime::Current().Time().frameCount);
  }
  std::vector<int> resumedAt;
};

TEST_F(TimelineTest, RoutinesWaitOnTimelineTime) {
  Clock("Game").SetLocalTimeScale(0.5f);
  Timeline& tl = MakeTimeline("Game");
  Waiter* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
  w->StartRoutine(w->WaitOn(&tl, 1.0f));      // 1 s on the half-speed time line: 2 s of frames
  w->StartRoutine(w->WaitOn(nullptr, 1.0f));  // 1 s of scaled frame time
  Frames(130);
  // The routine started second ends first: 1 s takes 60 frames at full speed and 120 at half
  // speed.
  EXPECT_EQ(w->resumedAt, (std::vector<int>{60, 120}));
}

TEST_F(TimelineTest, RoutineWaitFollowsAClockChangedWhileWaiting) {
  Clock("Game").SetLocalTimeScale(0.5f);
  Timeline& tl = MakeTimeline("Game");
  Waiter* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
  w->StartRoutine(w->WaitOn(&tl, 1.0f));
  Frames(60);  // 0.5 s on the time line
  Clock("Game").SetLocalTimeScale(1);
  Frames(40);
  // The first 60 frames cover 0.5 s; the other 0.5 s takes 30 frames at full speed. An end fixed
  // at the start of the wait would give 120.
  EXPECT_EQ(w->resumedAt, (std::vector<int>{90}));
}

TEST_F(TimelineTest, ReadsClockAndScaleFromFields) {
  nlohmann::json j = {{"clock", "FromFields"}, {"timeScale", 0.25}};
  Timeline& tl = MakeTimeline("");
  tl.ReadFields(Fields(&j, "Prefabs/Test"));
  EXPECT_EQ(tl.ClockName(), "FromFields");
  // Reading the fields must bind the registry's own clock of that name, not just store the name.
  EXPECT_EQ(tl.BoundClock(), ClockRegistry::Find("FromFields"));
  EXPECT_EQ(tl.LocalTimeScale(), 0.25f);

  nlohmann::json bad = {{"timeScale", -1}};
  EXPECT_THROW(tl.ReadFields(Fields(&bad, "Prefabs/Test")), ContentError);
  nlohmann::json wrongType = {{"clock", 3}};
  EXPECT_THROW(tl.ReadFields(Fields(&wrongType, "Prefabs/Test")), ContentError);
}

TEST_F(TimelineTest, TemplatesCanNameTheTimeline) {
  RegisterClockComponents();
  RegisterClockComponents();  // twice is harmless
  auto c = ComponentRegistry::Create("Timeline");
  ASSERT_NE(c, nullptr);
  // The registry returns a general component, so a cast shows which class the name made.
  EXPECT_NE(dynamic_cast<Timeline*>(c.get()), nullptr);
}

}  // namespace
}  // namespace tw
