// Steady play makes no allocations: stepping never allocates, and once the pool is warm neither
// does making and finishing tweens with small captures.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/tween/tween_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tw {
namespace {

using testing_support::Prop;

class TweenAllocationTest : public testing_support::TweenFixture {
 protected:
  // What the game makes often: a flow-down gap tween, a flight sequence, a delayed call.
  void MakeBurst(GameObject* obj) {
    Sequence s = Sequence::Create();
    s.Append(a.To(1, 0.25f).SetEase(EaseType::OutQuad)).Insert(0, b.To(1, 0.25f)).AppendCallback([this] { ++calls; });
    s.AppendInterval(0.05f).SetLink(obj).OnComplete([this] { ++calls; });
    c.To(0.7f, 0.7f).SetEase(EaseType::OutBack).SetLink(obj);
    Tween::DelayedCall(0.4f, [this] { ++calls; }).SetTimeBase(TimeBase::Unscaled);
  }
  Prop a, b, c;
  int calls = 0;
};

TEST_F(TweenAllocationTest, SteadyFramesDoNotAllocate) {
  {
    long before = g_allocations.load();
    void* volatile probe = ::operator new(16);
    ::operator delete(probe);
    ASSERT_EQ(g_allocations.load() - before, 1) << "the allocation counter is not in use";
  }
  GameObject* obj = GameObject::Create("Chain");
  for (int i = 0; i < 3; ++i) {
    MakeBurst(obj);
    Frames(40);
  }
  MakeBurst(obj);
  a.To(5, 100).SetLoops(-1);  // keeps running through the measured frames

  long before = g_allocations.load();
  Frames(20);
  EXPECT_EQ(g_allocations.load() - before, 0) << "stepping allocated";

  Frames(30);
  before = g_allocations.load();
  for (int i = 0; i < 3; ++i) {
    MakeBurst(obj);
    Frames(40);
  }
  EXPECT_EQ(g_allocations.load() - before, 0) << "making tweens from a warm pool allocated";
  EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace tw
