// Animation events: once per pass of their time (skipped frames and loops included) and the registry.
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_fixture.h"

namespace {

using tw::GameObject;
using Fired = std::vector<std::string>;

// Drives animators through whole frames and compares the ordered list of events they fire. The
// constructor writes three clips and one controller; MakeListening builds an object on that
// controller and records each "E" event as name and argument. Tests then pick a state with Play,
// advance time with short or long frames, and read the fired list. Later tests use the registry
// directly, or change the animator from inside a callback while its step is still running.
class AnimationEventsTest : public anim_test::AnimFixture {
 protected:
  AnimationEventsTest() {
    Clip("Loop", R"({"length": 1, "loop": true, "events": [
      {"time": 0, "name": "E", "argument": "start"}, {"time": 0.5, "name": "E", "argument": "half"}]})");
    Clip("Burst", R"({"length": 1, "events": [
      {"time": 0.1, "name": "E", "argument": "a"}, {"time": 0.2, "name": "E", "argument": "b"},
      {"time": 0.3, "name": "E", "argument": "c"}, {"time": 1, "name": "E", "argument": "end"}]})");
    Clip("Short",
         R"({"length": 0.1, "loop": true, "events": [{"time": 0.05, "name": "E", "argument": "tick"}]})");
    // No default is named, so an animator starts in the first state, loop. The chain state is
    // burst's clip with a handover to loop at its end.
    Controller("Ev", R"({"states": [
      {"name": "loop", "clip": "Loop"}, {"name": "burst", "clip": "Burst"}, {"name": "short", "clip": "Short"},
      {"name": "chain", "clip": "Burst", "next": "loop"}]})");
  }
  tw::Animator* MakeListening(GameObject** out = nullptr) {
    GameObject* g;
    tw::Animator* a = Make("Ev", &g);
    // Listening starts after the controller is set, yet the event at time 0 is still caught: it
    // fires in the first step, not when the state is entered.
    Listen(*g, {"E"});
    if (out) *out = g;
    return a;
  }
};

TEST_F(AnimationEventsTest, ALoopingClipFiresEachEventOncePerLoopStartIncluded) {
  MakeListening();
  // Events fall due at 0, 0.5, 1, 1.5 and 2 s; the next, at 2.5 s, is not reached.
  Frames(140);  // 2.33 s
  EXPECT_EQ(fired, (Fired{"E:start", "E:half", "E:start", "E:half", "E:start"}));
}

TEST_F(AnimationEventsTest, AFrameThatSkipsOverEventsFiresEachOnceInTimeOrder) {
  tw::Animator* a = MakeListening();
  // Leaving the default state before any frame has run means its start event never fires, so the
  // list holds burst's events alone.
  a->Play("burst", 0, 0);
  rt.Frame(0.3f);  // one long frame passes all three
  EXPECT_EQ(fired, (Fired{"E:a", "E:b", "E:c"}));
  Frames(120);  // the end event once; a finished clip fires nothing more
  EXPECT_EQ(fired, (Fired{"E:a", "E:b", "E:c", "E:end"}));

  fired.clear();
  a->Play("short", 0, 0);
  rt.Frame(0.3f);  // three passes of the clip in one frame: 0.05, 0.15 and 0.25
  EXPECT_EQ(fired, (Fired{"E:tick", "E:tick", "E:tick"}));
}

TEST_F(AnimationEventsTest, PlayFromAnEventsTimeFiresItAndPlayingAgainFiresItAgain) {
  tw::Animator* a = MakeListening();
  a->Play("burst", 0, 0.2f);
  // The starting time itself counts as passed, so b fires. One frame ends near 0.217 s, short of c
  // at 0.3.
  Frames(1);
  EXPECT_EQ(fired, (Fired{"E:b"}));
  a->Play("burst", 0, 0.2f);
  Frames(1);
  EXPECT_EQ(fired, (Fired{"E:b", "E:b"}));
}

TEST_F(AnimationEventsTest, ATransitionFiresTheEndOfOneStateAndTheStartOfTheNextInTheSameFrame) {
  tw::Animator* a = MakeListening();
  a->Play("chain", 0, 0.9f);
  fired.clear();
  // From 0.9 s the frame reaches 1.1 s: the end event fires at 1, and the remaining 0.1 s passes
  // the start of loop but not its half.
  rt.Frame(0.2f);
  EXPECT_EQ(fired, (Fired{"E:end", "E:start"}));
  EXPECT_EQ(a->CurrentState(0).name, "loop");
}

TEST_F(AnimationEventsTest, NamesWithoutCallbacksDoNothingAndEveryCallbackUnderTheNameRuns) {
  Clip("Calls", R"({"length": 1, "events": [
    {"time": 0.1, "name": "Nobody"}, {"time": 0.2, "name": "On_Event", "argument": "open_complete"}]})");
  Controller("Calls", R"({"states": [{"name": "s", "clip": "Calls"}]})");
  GameObject* g;
  Make("Calls", &g);
  auto& events = tw::AnimationEvents::On(*g);
  EXPECT_EQ(&tw::AnimationEvents::On(*g), &events);  // one registry per object
  int first = 0, second = 0, other = 0;
  std::string arg;
  events.Add("On_Event", [&](std::string_view a) { ++first, arg = a; });
  events.Add("On_Event", [&](std::string_view) { ++second; });
  events.Add("Other", [&](std::string_view) { ++other; });
  Frames(30);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(arg, "open_complete");
  EXPECT_EQ(events.Fire("Nobody"), 0);
}

TEST_F(AnimationEventsTest, CallbacksOfADestroyedOwnerAndRemovedOnesAreSkipped) {
  GameObject* g = GameObject::Create("g");
  auto& events = tw::AnimationEvents::On(*g);
  GameObject* relayObj = GameObject::Create("relay");
  auto* relay = relayObj->AddComponent<anim_test::Tint>();
  int owned = 0, removed = 0, removedInCall = 0;
  events.Add(
      "x", [&](std::string_view) { ++owned; }, relay);
  // Captured by reference because the callback that removes it must be registered first, before
  // this id is known.
  tw::Subscription later = 0;
  events.Add("x", [&](std::string_view) { events.Remove(later); });
  later = events.Add("x", [&](std::string_view) { ++removedInCall; });
  tw::Subscription id = events.Add("x", [&](std::string_view) { ++removed; });
  events.Remove(id);
  // The owned callback and the remover run. The remover takes out the next one before its turn,
  // and the last was removed beforehand.
  EXPECT_EQ(events.Fire("x"), 2);
  GameObject::Destroy(relayObj);
  // No frame has run since the Destroy, so a dead owner must count at once. Only the remover is
  // left, and it removes an id that is already gone.
  EXPECT_EQ(events.Fire("x"), 1);
  EXPECT_EQ(owned, 1);
  EXPECT_EQ(removed, 0);
  EXPECT_EQ(removedInCall, 0);
  EXPECT_FALSE(events.Has("y"));
}

TEST_F(AnimationEventsTest, ACallbackThatPlaysAnotherStateEndsTheOldStatesEvents) {
  GameObject* g;
  tw::Animator* a = Make("Ev", &g);
  tw::AnimationEvents::On(*g).Add("E", [&](std::string_view arg) {
    fired.push_back(std::string(arg));
    // The new state starts right on its half event, but that fires in the next frame: the rest of
    // this 0.3 s is not spent on it.
    if (arg == "a") a->Play("loop", 0, 0.5f);
  });
  a->Play("burst", 0, 0);
  rt.Frame(0.3f);
  EXPECT_EQ(fired, (Fired{"a"}));  // b and c belonged to the state that was left
  Frames(1);
  EXPECT_EQ(fired, (Fired{"a", "half"}));
}

TEST_F(AnimationEventsTest, ACallbackThatSwitchesTheObjectOffOrDestroysItStopsTheStep) {
  GameObject* g;
  tw::Animator* a = Make("Ev", &g);
  tw::AnimationEvents::On(*g).Add("E", [&](std::string_view arg) {
    fired.push_back(std::string(arg));
    if (arg == "a") g->SetActive(false);
    // Three ticks are due in that 0.3 s frame; destroying the object at the first must drop the
    // other two and leave no animator registered.
    if (arg == "tick") GameObject::Destroy(g);
  });
  a->Play("burst", 0, 0);
  rt.Frame(0.3f);
  EXPECT_EQ(fired, (Fired{"a"}));
  g->SetActive(true);  // back in its default state
  a->Play("short", 0, 0);
  rt.Frame(0.3f);
  EXPECT_EQ(fired, (Fired{"a", "tick"}));
  EXPECT_EQ(animators.Count(), 0u);
}

}  // namespace
