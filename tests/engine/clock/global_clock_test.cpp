// Global clocks: made by name, running at their local scale times the runtime's, with parents.
#include "engine/clock/global_clock.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace tw {
namespace {

// Steps a runtime in frames of a sixtieth of a second and compares the time of named clocks with
// the product of the scales that apply to them. Clocks belong to a registry shared by the whole
// process, and the name lookup hands out references into it. Resetting the registry restores a
// clock's settings and time but keeps the object, so tests can reuse names and hold references
// across a reset. Expected times follow from frames / 60 times the scales in force during those
// frames.
constexpr float kDt = 1.0f / 60;

class GlobalClockTest : public ::testing::Test {
 protected:
  // Runs before each test, because scales, parents and times set by an earlier test would
  // otherwise carry over.
  GlobalClockTest() { ClockRegistry::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kDt);
  }
  Runtime rt;
};

TEST_F(GlobalClockTest, MadeOnFirstUseAndSharedByName) {
  // Find does not make a clock. As a reset keeps existing clocks, this holds only while no earlier
  // test uses the same name.
  EXPECT_EQ(ClockRegistry::Find("FirstUse"), nullptr);
  // Counted relative to now, since clocks made by other tests may still be registered.
  size_t before = ClockRegistry::Count();
  GlobalClock& clock = Clock("FirstUse");
  EXPECT_EQ(ClockRegistry::Count(), before + 1);
  EXPECT_EQ(&Clock("FirstUse"), &clock);
  EXPECT_EQ(ClockRegistry::Find("FirstUse"), &clock);
  EXPECT_EQ(ClockRegistry::Count(), before + 1);
  EXPECT_EQ(clock.Name(), "FirstUse");
  EXPECT_EQ(clock.LocalTimeScale(), 1.0f);
  EXPECT_EQ(clock.Parent(), nullptr);
  EXPECT_NE(&Clock("Other"), &clock);
}

TEST_F(GlobalClockTest, RunsAtLocalScaleTimesRuntimeScale) {
  struct Case {
    float runtimeScale, localScale, timeAfterOneSecond;
  };
  const Case cases[] = {{1, 1, 1},           {1, 0.5f, 0.5f}, {0.5f, 1, 0.5f},
                        {0.5f, 0.5f, 0.25f}, {1, 0, 0},       {2, 1.5f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "runtime " << c.runtimeScale << " local " << c.localScale);
    // The same clock serves each case, so its time must go back to 0; otherwise the second case
    // would start from 1.
    ClockRegistry::Reset();
    rt.SetTimeScale(c.runtimeScale);
    GlobalClock& clock = Clock("Game");
    clock.SetLocalTimeScale(c.localScale);
    Frames(60);
    EXPECT_NEAR(clock.Time(), c.timeAfterOneSecond, 1e-5);
    EXPECT_NEAR(clock.DeltaTime(), kDt * c.runtimeScale * c.localScale, 1e-7);
    // TimeScale includes the runtime's scale, while Rate below leaves it out: with runtime 2 and
    // local 1.5 they are 3 and 1.5.
    EXPECT_NEAR(clock.TimeScale(), c.runtimeScale * c.localScale, 1e-6);
    EXPECT_NEAR(clock.Rate(), c.localScale, 1e-6);
  }
}

TEST_F(GlobalClockTest, ChangingTheScaleKeepsTimeContinuous) {
  GlobalClock& clock = Clock("Game");
  Frames(30);
  EXPECT_NEAR(clock.Time(), 0.5, 1e-5);
  clock.SetLocalTimeScale(0.5f);
  EXPECT_NEAR(clock.Time(), 0.5, 1e-5);  // no jump at the change
  Frames(30);
  // The new scale applies only to frames after the change: 0.5 + 30 / 60 * 0.5 = 0.75.
  EXPECT_NEAR(clock.Time(), 0.75, 1e-5);
  clock.SetLocalTimeScale(-3);  // a negative scale pauses
  EXPECT_EQ(clock.LocalTimeScale(), 0.0f);
  Frames(30);
  EXPECT_NEAR(clock.Time(), 0.75, 1e-5);
  EXPECT_EQ(clock.DeltaTime(), 0.0f);
}

TEST_F(GlobalClockTest, ParentScalesMultiplyAndReparentingKeepsTime) {
  GlobalClock& parent = Clock("Parent");
  GlobalClock& child = Clock("Child");
  parent.SetLocalTimeScale(0.5f);
  child.SetLocalTimeScale(4);
  ASSERT_TRUE(child.SetParent(&parent));
  Frames(60);
  // 0.5 * 4 gives a rate of 2, so one second of frames moves the child by 2.
  EXPECT_NEAR(child.Time(), 2.0, 1e-5);
  EXPECT_NEAR(child.Rate(), 2.0f, 1e-6);

  parent.SetLocalTimeScale(0);  // a paused parent stops the child
  Frames(60);
  EXPECT_NEAR(child.Time(), 2.0, 1e-5);
  EXPECT_EQ(child.TimeScale(), 0.0f);

  ASSERT_TRUE(child.SetParent(nullptr));
  EXPECT_NEAR(child.Time(), 2.0, 1e-5);
  Frames(30);
  // Without the parent the child runs at its own scale of 4, and half a second adds 2 to the 2.0
  // it kept.
  EXPECT_NEAR(child.Time(), 4.0, 1e-5);
}

TEST_F(GlobalClockTest, ParentCyclesAreRefused) {
  GlobalClock& a = Clock("A");
  GlobalClock& b = Clock("B");
  GlobalClock& c = Clock("C");
  ASSERT_TRUE(b.SetParent(&a));
  ASSERT_TRUE(c.SetParent(&b));
  // C already hangs from B and B from A, so putting A under C would close a loop. The refusal
  // returns false and leaves A without a parent.
  EXPECT_FALSE(a.SetParent(&c));
  EXPECT_FALSE(a.SetParent(&a));
  EXPECT_EQ(a.Parent(), nullptr);
  Frames(6);
  // The valid chain still runs after the refusals: six frames at scale 1 are 0.1 s.
  EXPECT_NEAR(c.Time(), 0.1, 1e-5);
}

TEST_F(GlobalClockTest, ResetRestoresDefaultsAndKeepsTheClock) {
  GlobalClock& clock = Clock("Game");
  GlobalClock& parent = Clock("Parent");
  clock.SetLocalTimeScale(0.3f);
  clock.SetParent(&parent);
  Frames(60);
  ClockRegistry::Reset();
  EXPECT_EQ(&Clock("Game"), &clock);
  EXPECT_EQ(clock.LocalTimeScale(), 1.0f);
  EXPECT_EQ(clock.Parent(), nullptr);
  EXPECT_EQ(clock.Time(), 0.0);
  Frames(60);
  // A leftover local scale would show here, as 0.3 would give 0.3 instead of 1.
  EXPECT_NEAR(clock.Time(), 1.0, 1e-5);
}

}  // namespace
}  // namespace tw
