// A warmed-up physics frame allocates nothing, with objects moving through triggers and solids.
#include "physics_test_scene.h"
#include "tests/support/allocation_counter.h"

namespace {

using physics_test::PhysicsScene;
using tidewell::testing::AllocationCount;
using tw::Vec2;

using PhysicsAllocation = PhysicsScene;

// Listens with a plain number and stores no call, so that the hooks add no allocations of their
// own to the measured frames.
class Counter : public tw::Component {
 public:
  int events = 0;
  void OnTriggerEnter(tw::Collider&) override { ++events; }
  void OnTriggerStay(tw::Collider&) override { ++events; }
  void OnTriggerExit(tw::Collider&) override { ++events; }
  void OnCollisionEnter(const tw::Collision&) override { ++events; }
  void OnCollisionStay(const tw::Collision&) override { ++events; }
};

TEST_F(PhysicsAllocation, SteadyFramesAllocateNothing) {
  std::vector<tw::GameObject*> movers;
  std::vector<Counter*> counters;
  for (int i = 0; i < 6; ++i) {
    movers.push_back(Circle("Mover", {i * 1.0f, 0}, 0.4f, false, true));
    counters.push_back(movers.back()->AddComponent<Counter>());
  }
  for (int i = 0; i < 20; ++i) {
    Box("Bar", {i * 0.7f - 3, 2}, {0.6f, 0.3f});
    Box("Area", {i * 0.7f - 3, -2}, {0.6f, 1.5f}, true);
    Edge("Edge", {i * 0.7f - 3, 0}, {{-0.3f, 0}, {0.3f, 0.1f}});
  }
  std::vector<tw::Collider*> hits;
  // The query result is reused from frame to frame; with its room reserved up front, filling it
  // need not grow the vector.
  hits.reserve(64);
  // Sine and cosine run at different speeds and carry the circles up to 6 sideways and 3 up or
  // down. That takes them across the bars at height 2, the edges at 0 and the trigger areas at -2.
  auto frame = [&](int f) {
    for (size_t i = 0; i < movers.size(); ++i) {
      float t = f * 0.05f + i;
      movers[i]->transform().SetPosition(Vec2{std::sin(t) * 6, std::cos(t * 0.7f) * 3});
      movers[i]->transform().SetLocalAngle(f * 3.0f);
    }
    physics.OverlapPoint({0, 0}, hits);
    Step();
  };
  for (int f = 0; f < 600; ++f) frame(f);  // warm up: every pairing has happened
  const long before = AllocationCount();
  // Counting on from 600 continues the same paths without a jump back to the start.
  for (int f = 600; f < 1200; ++f) frame(f);
  EXPECT_EQ(AllocationCount() - before, 0);
  int events = 0;
  for (auto* c : counters) events += c->events;
  EXPECT_GT(events, 1000);  // the frames did real work
}

// Level copies are switched off and on again all game long, some mirrored in between: their bodies
// go back to Box2D and come again from its pools.
TEST_F(PhysicsAllocation, SwitchingCollidersOffAndOnAllocatesNothingOnceWarm) {
  auto* mover = Circle("Mover", {0, 0}, 0.6f, false, true);
  Counter* counter = mover->AddComponent<Counter>();
  std::vector<tw::GameObject*> copies;
  for (int i = 0; i < 24; ++i) {
    auto* copy = tw::GameObject::Create("Copy");
    copy->transform().SetPosition(Vec2{i * 0.5f - 6, 0});
    // Bars alternate between trigger and solid, so both kinds of pair are ended and made again by
    // the switching.
    Box("Bar", {0, 0.5f}, {0.4f, 0.3f}, i % 2 == 0, false, copy);
    Circle("Dot", {0, -0.5f}, 0.2f, true, false, copy);
    copies.push_back(copy);
  }
  auto frame = [&](int f) {
    mover->transform().SetPosition(Vec2{std::sin(f * 0.03f) * 6, std::sin(f * 0.11f) * 0.6f});
    for (size_t i = 0; i < copies.size(); ++i) {
      // A copy's cycle lasts 40 frames: off at 0, perhaps mirrored at 10 while off, on again at
      // 20. Neighbours are 5 frames apart, so copies 0, 8 and 16 switch together.
      const int phase = (f + static_cast<int>(i) * 5) % 40;
      if (phase == 0) copies[i]->SetActive(false);
      // The sign changes from one cycle to the next: copy 0 gets 1 at frame 10 and -1 at frame 50.
      if (phase == 10) copies[i]->transform().SetLocalScale({(f / 40 + i) % 2 ? -1.0f : 1.0f, 1, 1});
      if (phase == 20) copies[i]->SetActive(true);
    }
    Step();
  };
  for (int f = 0; f < 600; ++f) frame(f);
  const long before = AllocationCount();
  for (int f = 600; f < 1200; ++f) frame(f);
  EXPECT_EQ(AllocationCount() - before, 0);
  // Shows that the mover kept meeting copies; without contacts a count of zero would say little.
  EXPECT_GT(counter->events, 300);
}

}  // namespace
