// A warmed-up physics frame allocates nothing, with objects moving through triggers and solids.
#include "physics_test_scene.h"
#include "tests/support/allocation_counter.h"

namespace {

using physics_test::PhysicsScene;
using tidewell::testing::AllocationCount;
using tw::Vec2;

using PhysicsAllocation = PhysicsScene;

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
  hits.reserve(64);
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
  for (int f = 600; f < 1200; ++f) frame(f);
  EXPECT_EQ(AllocationCount() - before, 0);
  int events = 0;
  for (auto* c : counters) events += c->events;
  EXPECT_GT(events, 1000);  // the frames did real work
}

}  // namespace
