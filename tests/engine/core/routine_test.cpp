// Routines: the waits, nesting, and stopping with their object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using tw::GameObject;

// Shared record for the routines below: each pushes a number of its own into marks, so the vector
// shows which steps ran and in which order. lateSeen counts the late updates, which lets a routine
// tell on which side of them it resumed.
struct Host : tw::Component {
  std::vector<int> marks;
  int lateSeen = 0;
  void OnLateUpdate() override { ++lateSeen; }
};

tw::Routine Child(Host* h) {
  h->marks.push_back(10);
  co_await tw::NextFrame{};
  h->marks.push_back(11);
}

// Awaiting Child runs it straight away up to its own wait, which gives 1, 10. In the next frame
// Child finishes and Parent goes on within that same frame, giving 11, 2. Its own wait then puts 3
// one frame later.
tw::Routine Parent(Host* h) {
  h->marks.push_back(1);
  co_await Child(h);
  h->marks.push_back(2);
  co_await tw::NextFrame{};
  h->marks.push_back(3);
}

constexpr float kFrame = 1.0f / 60;

TEST(RoutineTest, RunsAtOnceUpToTheFirstWaitAndNestsInOrder) {
  tw::Runtime rt;
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  h->StartRoutine(Parent(h));
  EXPECT_EQ(h->marks, (std::vector<int>{1, 10}));
  rt.Frame(kFrame);
  EXPECT_EQ(h->marks, (std::vector<int>{1, 10, 11, 2}));
  rt.Frame(kFrame);
  EXPECT_EQ(h->marks, (std::vector<int>{1, 10, 11, 2, 3}));
  EXPECT_EQ(rt.RoutineCount(), 0u);
}

tw::Routine WaitScaled(Host* h, float s) {
  co_await tw::Seconds{s};
  h->marks.push_back(1);
}
tw::Routine WaitReal(Host* h, float s) {
  co_await tw::RealSeconds{s};
  h->marks.push_back(2);
}

TEST(RoutineTest, ScaledWaitsFollowTheTimeScaleRealWaitsDoNot) {
  tw::Runtime rt;
  // Each frame now adds 1/120 s of scaled time but 1/60 s of real time, so a wait of 0.5 s takes
  // 60 frames or 30. The loop runs to 70 to leave some room.
  rt.SetTimeScale(0.5f);
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  h->StartRoutine(WaitScaled(h, 0.5f));
  h->StartRoutine(WaitReal(h, 0.5f));
  int realDone = -1, scaledDone = -1;
  for (int f = 1; f <= 70; ++f) {
    rt.Frame(kFrame);
    // The size check demands that the real wait ends first and alone. If the scaled one came
    // first, realDone would stay at -1 and the test would fail. The test for a negative value
    // keeps only the first frame seen.
    if (realDone < 0 && h->marks.size() == 1 && h->marks[0] == 2) realDone = f;
    if (scaledDone < 0 && !h->marks.empty() && h->marks.back() == 1) scaledDone = f;
  }
  EXPECT_EQ(realDone, 30);    // 0.5 s of real time
  EXPECT_EQ(scaledDone, 60);  // 0.5 s of half-speed time takes a second
}

tw::Routine WaitEnd(Host* h) {
  co_await tw::EndOfFrame{};
  h->marks.push_back(h->lateSeen);
}

TEST(RoutineTest, EndOfFrameResumesAfterLateUpdatesOfTheSameFrame) {
  tw::Runtime rt;
  struct Starter : tw::Component {
    Host* h = nullptr;
    void OnUpdate() override {
      // Starts the wait in the update of frame 2, when lateSeen is still 1. The recorded 2 shows
      // that the routine resumed after that frame's late update, and in the same frame or the
      // count would be 3.
      if (tw::Runtime::Current().Time().frameCount == 2) StartRoutine(WaitEnd(h));
    }
  };
  GameObject* g = GameObject::Create("h");
  Host* h = g->AddComponent<Host>();
  g->AddComponent<Starter>()->h = h;
  rt.Frame(kFrame);
  rt.Frame(kFrame);
  EXPECT_EQ(h->marks, std::vector<int>{2});  // late update of frame 2 already ran
}

// Has no way out of its loop, so a routine count of zero can only come from the runtime stopping
// it.
tw::Routine Forever(Host* h) {
  for (;;) {
    co_await tw::NextFrame{};
    h->marks.push_back(0);
  }
}

TEST(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
  tw::Runtime rt;
  GameObject* g = GameObject::Create("g");
  Host* h = g->AddComponent<Host>();
  h->StartRoutine(Forever(h));
  rt.Frame(kFrame);
  EXPECT_EQ(h->marks.size(), 1u);
  // Off and on again with no frame between: the object is active when the next frame runs, yet
  // marks does not grow.
  g->SetActive(false);
  g->SetActive(true);
  rt.Frame(kFrame);
  EXPECT_EQ(h->marks.size(), 1u);  // switching off ended it for good
  h->StartRoutine(Forever(h));
  GameObject::Destroy(g);
  rt.Frame(kFrame);
  EXPECT_EQ(rt.RoutineCount(), 0u);
}

TEST(RoutineTest, UntilIsCheckedFromTheNextFrameOn) {
  tw::Runtime rt;
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  bool flag = true;
  // The lambda captures nothing and takes its pointers as parameters, because parameters are
  // copied into the coroutine's frame, whereas captures stay in the lambda object and would be
  // lost with it.
  auto r = [](Host* host, bool* f) -> tw::Routine {
    co_await tw::Until{[f] { return *f; }};
    host->marks.push_back(7);
  };
  h->StartRoutine(r(h, &flag));
  // The flag is already true, but starting the routine does not test it. The mark comes with the
  // first frame.
  EXPECT_TRUE(h->marks.empty());
  rt.Frame(kFrame);
  EXPECT_EQ(h->marks, std::vector<int>{7});
}

}  // namespace

namespace {

// Time stands still unless now is changed, and the test below leaves it at 0, so the one-second
// wait cannot run out by itself.
struct Clock : tw::TimeSource {
  double now = 0;
  double Now() const override { return now; }
};

tw::Routine WaitOn(Host* h, const tw::TimeSource* c) {
  co_await tw::Seconds{1.0f, c};
  h->marks.push_back(9);
}

TEST(RoutineTest, AWaitOnAClockThatIsDestroyedStopsTheRoutine) {
  tw::Runtime rt;
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  // Held by pointer so that reset can end the clock in the middle of the wait, while host and
  // runtime live on.
  auto clock = std::make_unique<Clock>();
  h->StartRoutine(WaitOn(h, clock.get()));
  rt.Frame(kFrame);
  EXPECT_EQ(rt.RoutineCount(), 1u);
  clock.reset();
  rt.Frame(kFrame);  // would read the freed clock
  EXPECT_EQ(rt.RoutineCount(), 0u);
  EXPECT_TRUE(h->marks.empty());
}

}  // namespace
