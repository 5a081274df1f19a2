// Single-instance services, multicast events and the shared random generator.
#include <gtest/gtest.h>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/service.h"

namespace {

// The value tells which of two instances is answering.
struct Registry : tw::Service<Registry> {
  int value = 0;
};

TEST(ServiceTest, LaterDuplicateDestroysItsOwnObjectAndTheFirstSurvivesLoads) {
  tw::Runtime rt;
  // Creates nothing, so whatever is found after the load must have survived it. The test never
  // marks "first" as kept, so that comes from its being a service.
  rt.SetSceneLoader([](tw::Runtime&, const std::string&) { return true; });
  tw::GameObject* first = tw::GameObject::Create("first");
  first->AddComponent<Registry>()->value = 1;
  tw::GameObject* second = tw::GameObject::Create("second");
  second->AddComponent<Registry>()->value = 2;
  EXPECT_EQ(Registry::Instance()->value, 1);
  rt.LoadScene("Next");
  rt.Frame(1.0f / 60);
  EXPECT_EQ(tw::GameObject::Find("second"), nullptr);
  EXPECT_EQ(tw::GameObject::Find("first"), first);
  EXPECT_EQ(Registry::Instance()->value, 1);
}

TEST(ServiceTest, InstanceClearsWhenTheRuntimeEnds) {
  {
    tw::Runtime rt;
    // No DestroyAll here: the end of the runtime's scope alone has to clear the instance.
    tw::GameObject::Create("s")->AddComponent<Registry>();
    EXPECT_NE(Registry::Instance(), nullptr);
  }
  EXPECT_EQ(Registry::Instance(), nullptr);
}

TEST(EventTest, RemovalDuringInvokeSkipsTheRemovedAndAdditionsWait) {
  tw::Event<int> ev;
  std::vector<int> seen;
  // Captured by reference, because the first handler is added before this id exists. It reads the
  // value at the time of the call.
  tw::Subscription second = 0;
  ev.Add([&](int v) {
    seen.push_back(v);
    ev.Remove(second);
    // Each Invoke adds one more handler. Invoke(1) gives just 1, as the second handler is removed
    // and the new one waits. Invoke(2) gives 2, then 102 from the handler added last time, while
    // the one added now waits again.
    ev.Add([&](int x) { seen.push_back(100 + x); });
  });
  second = ev.Add([&](int v) { seen.push_back(-v); });
  ev.Invoke(1);
  EXPECT_EQ(seen, std::vector<int>{1});
  seen.clear();
  ev.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 102}));
}

TEST(RandomTest, RangesKeepTheirEndsAndSeedsRepeat) {
  tw::Random::Seed(42);
  float a = tw::Random::Value();
  tw::Random::Seed(42);
  EXPECT_EQ(a, tw::Random::Value());
  bool sawMin = false;
  for (int i = 0; i < 10000; ++i) {
    // Whole numbers leave out the upper end, so this gives 3, 4 or 5. The float version may return
    // either end. An empty whole range such as 5 to 5 gives its lower end.
    int n = tw::Random::Range(3, 6);
    ASSERT_GE(n, 3);
    ASSERT_LT(n, 6);
    float f = tw::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    sawMin |= n == 3;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(tw::Random::Range(5, 5), 5);
}

}  // namespace
