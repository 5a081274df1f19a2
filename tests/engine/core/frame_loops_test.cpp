// Which components the frame's loops visit: only those switched on, in creation order, with changes
// made during a loop seen exactly where the loop has not passed yet; and which waiting ones start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/index_bits.h"
#include "engine/core/runtime.h"

namespace {

using tw::GameObject;

std::vector<std::string>* g_log = nullptr;

struct Part : tw::Component {
  explicit Part(std::string n, tw::LateOrder group = tw::LateOrder::Default)
      : name(std::move(n)), order(group) {}
  void OnStart() override { Log("start"); }
  void OnUpdate() override {
    Log("update");
    if (onUpdate) onUpdate();
  }
  void OnLateUpdate() override {
    Log("late");
    if (onLate) onLate();
  }
  bool WantsUpdate() const override { return wantsUpdate; }
  bool WantsChange() const override { return true; }
  tw::LateOrder LateUpdateOrder() const override { return order; }
  void Log(const char* what) { g_log->push_back(name + ":" + what); }
  std::string name;
  tw::LateOrder order;
  bool wantsUpdate = true;
  std::function<void()> onUpdate, onLate;
};

class FrameLoopsTest : public ::testing::Test {
 protected:
  FrameLoopsTest() { g_log = &log; }
  ~FrameLoopsTest() override {
    rt.DestroyAll();
    g_log = nullptr;
  }
  Part* Make(const char* name, GameObject* parent = nullptr, tw::LateOrder group = tw::LateOrder::Default) {
    return GameObject::Create(name, parent)->AddComponent<Part>(name, group);
  }
  // Runs a frame and returns its log.
  std::vector<std::string> Frame() {
    log.clear();
    rt.Frame(1.0f / 60);
    return log;
  }
  std::vector<std::string> log;
  tw::Runtime rt;
};

using Log = std::vector<std::string>;

TEST_F(FrameLoopsTest, SwitchesDuringTheUpdateLoopCountOnlyWhereTheLoopHasNotPassed) {
  Part* early = Make("early");
  Part* a = Make("a");
  Part* b = Make("b");
  Part* c = Make("c");
  Part* d = Make("d");
  Frame();  // all started
  early->SetEnabled(false);
  c->SetEnabled(false);
  d->gameObject().SetActive(false);
  a->onUpdate = [&] {
    early->SetEnabled(true);          // already passed: from the next frame on
    b->SetEnabled(false);             // not reached yet: skipped now
    c->SetEnabled(true);              // not reached yet: runs now
    d->gameObject().SetActive(true);  // likewise through its object
    Make("new");                      // made during the loop: starts next frame
  };
  EXPECT_EQ(Frame(), (Log{"a:update", "c:update", "d:update", "early:late", "a:late", "c:late", "d:late"}));
  a->onUpdate = nullptr;
  EXPECT_EQ(Frame(), (Log{"new:start", "early:update", "a:update", "c:update", "d:update", "new:update",
                          "early:late", "a:late", "c:late", "d:late", "new:late"}));
}

TEST_F(FrameLoopsTest, LateGroupsSeeSwitchesMadeByEarlierLateUpdates) {
  Part* camera = Make("camera", nullptr, tw::LateOrder::Camera);
  Part* x = Make("x");
  Part* y = Make("y");
  Part* cam2 = Make("camera 2", nullptr, tw::LateOrder::Camera);
  Frame();
  y->SetEnabled(false);
  cam2->SetEnabled(false);
  camera->onLate = [&] {
    y->SetEnabled(true);     // the other group has not run yet
    cam2->SetEnabled(true);  // later in this group
    x->SetEnabled(false);
  };
  EXPECT_EQ(Frame(), (Log{"camera:update", "x:update", "camera:late", "camera 2:late", "y:late"}));
}

TEST_F(FrameLoopsTest, WantsAreAskedEveryFrameOnlyOfComponentsWhoseWantsChange) {
  struct Fixed : Part {
    using Part::Part;
    bool WantsChange() const override { return false; }
  };
  struct Case {
    bool changes, wantsWhenAdded;
    Log later;  // a frame after wantsUpdate flipped
  };
  // A component that does not declare its wants as changing is not visited again after answering
  // no when it was added.
  for (const Case& c : {Case{true, true, {"p:late"}}, Case{true, false, {"p:update", "p:late"}},
                        Case{false, false, {"p:late"}}}) {
    SCOPED_TRACE(testing::Message() << "changes " << c.changes << ", wants when added " << c.wantsWhenAdded);
    std::unique_ptr<Part> made = c.changes ? std::make_unique<Part>("p") : std::make_unique<Fixed>("p");
    made->wantsUpdate = c.wantsWhenAdded;
    Part* p = made.get();
    GameObject* g = GameObject::Create("p");
    g->AddComponent(std::move(made));
    Frame();
    p->wantsUpdate = !c.wantsWhenAdded;
    EXPECT_EQ(Frame(), c.later);
    GameObject::Destroy(g);
    Frame();
  }
}

TEST_F(FrameLoopsTest, DestroyedComponentsLeaveTheOthersInOrder) {
  std::vector<Part*> parts;
  for (const char* n : {"a", "b", "c", "d", "e"}) parts.push_back(Make(n));
  Frame();
  parts[3]->SetEnabled(false);
  GameObject::Destroy(&parts[1]->gameObject());
  GameObject::Destroy(parts[2]);
  Frame();  // freed at its end; the runtime closes the gaps
  parts[3]->SetEnabled(true);
  EXPECT_EQ(Frame(), (Log{"a:update", "d:update", "e:update", "a:late", "d:late", "e:late"}));
}

TEST_F(FrameLoopsTest, WaitersStartWhenSwitchedOnInTheOrderTheyWaited) {
  struct Spawner : tw::Component {
    GameObject* under = nullptr;
    void OnStart() override { GameObject::Create("w3", under)->AddComponent<Part>("w3"); }
  };
  GameObject* parked = GameObject::Create("parked");
  parked->SetActive(false);
  Make("w1", parked);
  GameObject::Create("spawner")->AddComponent<Spawner>()->under = parked;
  Make("w2", parked);
  // w3 is made by a start while w2 waits behind it, so it waits before w2, made earlier.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Frame().empty());
  parked->SetActive(true);
  const Log frame = Frame();
  EXPECT_EQ(Log(frame.begin(), frame.begin() + 3), (Log{"w1:start", "w3:start", "w2:start"}));
}

TEST_F(FrameLoopsTest, WhatAStartSwitchesOnOrMakesStartsInTheSameFrameInWaitingOrder) {
  struct Starter : Part {
    using Part::Part;
    std::vector<GameObject*> switchOn;
    void OnStart() override {
      Part::OnStart();
      for (GameObject* g : switchOn) g->SetActive(true);
      GameObject::Create("made")->AddComponent<Part>("made");
    }
  };
  GameObject* early = GameObject::Create("early-off");
  GameObject* starterOff = GameObject::Create("starter-off");
  GameObject* late = GameObject::Create("late-off");
  for (GameObject* g : {early, starterOff, late}) g->SetActive(false);
  Make("early", early);
  auto* starter = GameObject::Create("starter", starterOff)->AddComponent<Starter>("starter");
  Make("late", late);
  starter->switchOn = {late, early};
  EXPECT_TRUE(Frame().empty());
  starterOff->SetActive(true);
  // The waiter after the starter starts in the same pass; the one before it, and the new one,
  // in the next pass, in the order they wait.
  const Log frame = Frame();
  EXPECT_EQ(Log(frame.begin(), frame.begin() + 4),
            (Log{"starter:start", "late:start", "early:start", "made:start"}));
}

TEST_F(FrameLoopsTest, AComponentFreedBeforeItsStartLeavesTheOthersQueuedInOrder) {
  Part* gone = Make("gone");
  Part* maker = Make("maker");
  Frame();
  bool made = false;
  maker->onUpdate = [&] {
    if (std::exchange(made, true)) return;
    for (const char* n : {"x", "y", "z"}) Make(n);
    GameObject::Destroy(&gone->gameObject());  // the indices close up behind it at the frame's end
    GameObject::Destroy(GameObject::Find("y"));
  };
  Frame();
  const Log frame = Frame();
  EXPECT_EQ(Log(frame.begin(), frame.begin() + 2), (Log{"x:start", "z:start"}));
  EXPECT_EQ(std::count(frame.begin(), frame.end(), "y:start"), 0);
}

TEST_F(FrameLoopsTest, EachWayOfSwitchingOnStartsAWaiter) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  Part* disabled = Make("disabled");
  disabled->SetEnabled(false);
  Part* inactive = Make("inactive", off);
  GameObject* child = GameObject::Create("child", off);
  GameObject* grandchild = GameObject::Create("grandchild", child);
  grandchild->AddComponent<Part>("moved");
  Frame();
  Frame();
  EXPECT_TRUE(Frame().empty());

  disabled->SetEnabled(true);
  EXPECT_EQ(Frame().front(), "disabled:start");
  child->SetParent(nullptr);  // out from under the inactive object
  EXPECT_EQ(Frame().front(), "moved:start");
  off->SetActive(true);
  EXPECT_EQ(Frame().front(), "inactive:start");
  EXPECT_TRUE(inactive->IsActiveAndEnabled());
}

TEST_F(FrameLoopsTest, AComponentAddedToAWaitingObjectWaitsWithIt) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  Make("first", off);
  Frame();
  Frame();
  off->AddComponent<Part>("second");  // not created until its object turns on
  EXPECT_TRUE(Frame().empty());
  off->SetActive(true);
  const Log frame = Frame();
  EXPECT_EQ(Log(frame.begin(), frame.begin() + 2), (Log{"first:start", "second:start"}));
}

// The active flag is kept per object; it must answer what walking up the parents answers, after any
// sequence of activations and moves.
TEST(ActiveInHierarchy, AgreesWithTheParentsAfterEveryChange) {
  tw::Runtime rt;
  std::mt19937 rng(11);
  std::vector<GameObject*> objs;
  for (int i = 0; i < 24; ++i) {
    GameObject* parent = i == 0 ? nullptr : objs[rng() % objs.size()];
    if (rng() % 4 == 0) parent = nullptr;
    objs.push_back(GameObject::Create("o", parent));
  }
  const auto walk = [](const GameObject* g) {
    for (; g; g = g->Parent())
      if (!g->ActiveSelf()) return false;
    return true;
  };
  for (int step = 0; step < 2000; ++step) {
    GameObject* g = objs[rng() % objs.size()];
    switch (rng() % 3) {
      case 0:
      case 1: g->SetActive(!g->ActiveSelf()); break;
      default: {
        GameObject* to = rng() % 5 == 0 ? nullptr : objs[rng() % objs.size()];
        g->SetParent(to, rng() % 2 == 0);  // refused when it would make a loop
        break;
      }
    }
    for (const GameObject* o : objs) ASSERT_EQ(o->ActiveInHierarchy(), walk(o)) << "step " << step;
  }
  // A child made under an inactive object is inactive from the start.
  objs[0]->SetActive(false);
  EXPECT_FALSE(GameObject::Create("late", objs[0])->ActiveInHierarchy());
}

TEST(IndexBits, NextFindsSetIndicesAcrossWordsAndStopsAtTheEnd) {
  tw::IndexBits a;
  a.Grow(200);
  for (size_t i : {0u, 63u, 64u, 129u, 190u}) a.Set(i, true);
  std::vector<size_t> found;
  for (size_t i = a.Next(0, 200); i < 200; i = a.Next(i + 1, 200)) found.push_back(i);
  EXPECT_EQ(found, (std::vector<size_t>{0, 63, 64, 129, 190}));
  EXPECT_EQ(a.Next(130, 190), 190u);  // the end bounds it
  EXPECT_EQ(a.Next(191, 200), 200u);
  EXPECT_EQ(a.Next(191, 5000), 5000u);  // past the room: nothing set
  a.Set(63, false);
  EXPECT_EQ(a.Next(1, 200), 64u);
  a.Grow(1000);  // growing keeps what is set
  EXPECT_TRUE(a.Test(190));
  EXPECT_FALSE(a.Test(999));
  a.Clear();
  EXPECT_EQ(a.Next(0, 1000), 1000u);
}

}  // namespace
