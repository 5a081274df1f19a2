// Steady play makes no allocations: stepping never allocates, and once the pool is warm neither
// does making and finishing tweens with small captures.
#include <gtest/gtest.h>

#include "tests/engine/tween/tween_fixture.h"
#include "tests/support/allocation_counter.h"

namespace tw {
namespace {

using testing_support::Prop;
using tidewell::testing::AllocationCount;

class TweenAllocationTest : public testing_support::TweenFixture {
 protected:
  // What the game makes often: a flow-down gap tween, a flight sequence, a delayed call.
  void MakeBurst(GameObject* obj) {
    Sequence s = Sequence::Create();
    s.Append(a.To(1, 0.25f).SetEase(EaseType::OutQuad)).Insert(0, b.To(1, 0.25f)).AppendCallback([this] {
      ++calls;
    });
    s.AppendInterval(0.05f).SetLink(obj).OnComplete([this] { ++calls; });
    c.To(0.7f, 0.7f).SetEase(EaseType::OutBack).SetLink(obj);
    Tween::DelayedCall(0.4f, [this] { ++calls; }).SetTimeBase(TimeBase::Unscaled);
  }
  Prop a, b, c;
  int calls = 0;
};

TEST_F(TweenAllocationTest, SteadyFramesDoNotAllocate) {
  {
    long before = AllocationCount();
    void* volatile probe = ::operator new(16);
    ::operator delete(probe);
    ASSERT_EQ(AllocationCount() - before, 1) << "the allocation counter is not in use";
  }
  GameObject* obj = GameObject::Create("Chain");
  for (int i = 0; i < 3; ++i) {
    MakeBurst(obj);
    Frames(40);
  }
  MakeBurst(obj);
  a.To(5, 100).SetLoops(-1);  // keeps running through the measured frames

  long before = AllocationCount();
  Frames(20);
  EXPECT_EQ(AllocationCount() - before, 0) << "stepping allocated";

  Frames(30);
  before = AllocationCount();
  for (int i = 0; i < 3; ++i) {
    MakeBurst(obj);
    Frames(40);
  }
  EXPECT_EQ(AllocationCount() - before, 0) << "making tweens from a warm pool allocated";
  EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace tw
