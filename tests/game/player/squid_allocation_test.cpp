// Swimming with a long chain allocates nothing once warmed up: path, layout, contacts, pace.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game/player/squid_test_scene.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of this test binary; the other tests here are not affected otherwise.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace tidewell::testing {
namespace {

using SquidAllocation = SquidScene;

TEST_F(SquidAllocation, SteadySwimmingWithAChainAllocatesNothing) {
  Place({0, 0});
  Swim(0.1f);
  // Twelve pieces of alternating values (they never merge) and an egg at the end.
  for (int i = 0; i < 12; ++i) {
    PickUp(1);
    if (i % 2) squid->Essences().back()->SetState(PlayerEssence::State::Three);
    Swim(0.05f);
  }
  MakeEgg(Position() + tw::Vec2{0, 0.2f}, "world2");
  Swim(3.0f);  // everything settles
  ASSERT_EQ(squid->Essences().size(), 12u);
  ASSERT_EQ(squid->Eggs().size(), 1u);

  const long before = g_allocations.load();
  for (int i = 0; i < 240; ++i) {
    squid->SetDirection(i % 60 < 30 ? -10.0f : 10.0f);  // weave so the chain follows a bent path
    squid->AddToMovement({0.1f, 0, 0});
    Step();
  }
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_TRUE(squid->IsMoving());
}

}  // namespace
}  // namespace tidewell::testing
