// Steady play makes no allocations: poses, events, loops and transitions once warmed up.
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_fixture.h"
#include "tests/support/allocation_counter.h"

namespace {

using tidewell::testing::AllocationCount;
using tw::GameObject;

// Measures heap allocations of the animator system over two seconds of play on twenty objects. The
// clip mixes angle, alpha and active curves with an event, and the burst state hands over to the
// looping one, so each of those paths is exercised. The order matters: both states are played
// before the counter is read, since first use may allocate.
class AnimatorAllocationTest : public anim_test::AnimFixture {};

TEST_F(AnimatorAllocationTest, StepsAfterWarmUpAllocateNothing) {
  Clip("Swim", R"({"length": 0.5, "loop": true, "curves": [
    {"path": "Body", "property": "angle", "tangent": "smooth", "keys": [[0, 0], [0.25, 20], [0.5, 0]]},
    {"path": "Body", "property": "alpha", "keys": [[0, 1], [0.5, 0]]},
    {"path": "Glow", "property": "active", "keys": [[0, 1], [0.25, 0]]}],
    "events": [{"time": 0.1, "name": "Stroke", "argument": "left"}]})");
  Controller("Swim", R"({"states": [{"name": "swim", "clip": "Swim"},
    {"name": "burst", "clip": "Swim", "loop": false, "next": "swim"}]})");
  std::vector<tw::Animator*> all;
  int strokes = 0;
  for (int i = 0; i < 20; ++i) {
    GameObject* root = GameObject::Create("Fish");
    GameObject::Create("Body", root)->AddComponent<anim_test::Tint>();
    GameObject::Create("Glow", root);
    auto* a = root->AddComponent<tw::Animator>();
    a->SetController("Swim");
    tw::AnimationEvents::On(*root).Add("Stroke", [&](std::string_view) { ++strokes; });
    all.push_back(a);
  }
  tw::FrameTime t;
  // The system is stepped directly rather than through the runtime's frame, so the count covers
  // the animators alone.
  t.deltaTime = t.unscaledDeltaTime = anim_test::kDt;
  for (int i = 0; i < 60; ++i) animators.Step(t);  // warm-up: bindings made
  for (auto* a : all) a->Play("burst", 0, 0);
  for (int i = 0; i < 60; ++i) animators.Step(t);
  long before = AllocationCount();
  for (int i = 0; i < 120; ++i) {
    // Replaying burst here puts a Play call and, half a second later, a handover inside the
    // measured stretch.
    if (i == 30)
      for (auto* a : all) a->Play("burst", 0, 0);
    animators.Step(t);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  // Shows that events really fired, so the zero above does not come from idle animators.
  EXPECT_GT(strokes, 20 * 6);
}

}  // namespace
