// The event relay: callbacks by event name, reached from clip events through the animator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/util/animation_event_listener.h"
#include "tests/support/temp_dir.h"

namespace {

using orvel::utility::AnimationEventListener;
using tw::GameObject;

// Tests the relay that maps event names to callbacks, first by calling On_Event directly and then
// from a playing animation clip. Slot is a component whose methods serve as callbacks, which lets
// the tests cover registration by method and the loss of the target. Callbacks append to the
// fixture's `log`, so both the order and the number of calls can be compared.
struct Slot : tw::Component {
  // Not owned, and to be set before an event arrives, because the methods use it unchecked.
  std::vector<std::string>* log = nullptr;
  void SpawnHeroine() { log->push_back("spawn"); }
  void UpdateSlot() { log->push_back("update"); }
};

class AnimationEventListenerTest : public ::testing::Test {
 protected:
  AnimationEventListenerTest() { tw::Content::SetRoot(dir.Path().string()); }
  ~AnimationEventListenerTest() override {
    rt.DestroyAll();
    tw::Content::SetRoot(TIDEWELL_CONTENT_DIR);
  }
  tidewell::testing::TempDir dir;
  tw::Runtime rt;
  // Declared after `rt`, so it is built once the runtime exists and destroyed before it.
  tw::AnimatorSystem animators;
  std::vector<std::string> log;
};

// Plain callables are not merged: two under one name both run, in the order they were added. An
// event name without callbacks does nothing.
TEST_F(AnimationEventListenerTest, EveryCallbackUnderTheEventsNameRunsAndNoOther) {
  GameObject* g = GameObject::Create("Egg");
  auto* relay = g->AddComponent<AnimationEventListener>();
  relay->AddListener("open_complete", [&] { log.push_back("first"); });
  relay->AddListener("open_complete", [&] { log.push_back("second"); });
  relay->AddListener("spawn_heroine", [&] { log.push_back("other"); });
  relay->On_Event("open_complete");
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  relay->On_Event("nothing_here");
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimationEventListenerTest, AMethodIsRegisteredOnceAndSkippedWhenItsComponentIsGone) {
  GameObject* g = GameObject::Create("Egg");
  auto* relay = g->AddComponent<AnimationEventListener>();
  GameObject* slotObj = GameObject::Create("Slot");
  auto* slot = slotObj->AddComponent<Slot>();
  slot->log = &log;
  relay->AddListener("open_complete", slot, &Slot::UpdateSlot);
  // Same component, method and name as the line above, so the count below stays at 1.
  relay->AddListener("open_complete", slot, &Slot::UpdateSlot);
  relay->AddListener("spawn_heroine", slot, &Slot::SpawnHeroine);
  EXPECT_EQ(relay->ListenerCount("open_complete"), 1);
  // A method registration is identified by component and method, not by event name. SpawnHeroine
  // therefore moves from "spawn_heroine" to "moved", leaving the old name with no listeners.
  relay->AddListener("moved", slot, &Slot::SpawnHeroine);  // the same method again: renamed, not doubled
  EXPECT_EQ(relay->ListenerCount("spawn_heroine"), 0);
  relay->On_Event("moved");
  relay->On_Event("open_complete");
  EXPECT_EQ(log, (std::vector<std::string>{"spawn", "update"}));
  // No event name is needed, since component and method already identify the registration.
  relay->RemoveListener(slot, &Slot::UpdateSlot);
  relay->On_Event("open_complete");
  EXPECT_EQ(log.size(), 2u);
  GameObject::Destroy(slotObj);
  // No frame has run since Destroy, so the relay has to skip the slot at once, though "moved" was
  // never removed.
  relay->On_Event("moved");
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimationEventListenerTest, AClipEventOnEventReachesTheCallbacksOnceWhenPassed) {
  // Each event's name is the method to call on the object's components, here On_Event, and its
  // argument is the name under which the relay looks up callbacks.
  dir.Write("Animations/Open.json", R"({"length": 1, "events": [
    {"time": 0.4, "name": "On_Event", "argument": "spawn_heroine"},
    {"time": 0.9, "name": "On_Event", "argument": "open_complete"}]})");
  dir.Write("Animators/Egg.json", R"({"states": [{"name": "idle", "length": 1, "loop": true},
    {"name": "ui_shop_open", "clip": "Open"}]})");
  GameObject* g = GameObject::Create("Egg");
  auto* animator = g->AddComponent<tw::Animator>();
  animator->SetController("Egg");
  auto* relay = g->AddComponent<AnimationEventListener>();
  relay->AddListener("spawn_heroine", [&] { log.push_back("spawn"); });
  relay->AddListener("open_complete", [&] { log.push_back("complete"); });
  animator->Play("ui_shop_open", 0, 0);
  // 120 frames of 1/60 s make 2 s, twice the clip's length, so an event fired a second time would
  // show up in the log.
  for (int i = 0; i < 120; ++i) rt.Frame(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"spawn", "complete"}));
}

}  // namespace
