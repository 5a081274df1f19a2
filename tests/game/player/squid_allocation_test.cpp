// Swimming with a long chain allocates nothing once warmed up: path, layout, contacts, pace.
#include "tests/game/player/squid_test_scene.h"
#include "tests/support/allocation_counter.h"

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

  const long before = AllocationCount();
  for (int i = 0; i < 240; ++i) {
    squid->SetDirection(i % 60 < 30 ? -10.0f : 10.0f);  // weave so the chain follows a bent path
    squid->AddToMovement({0.1f, 0, 0});
    Step();
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_TRUE(squid->IsMoving());
}

}  // namespace
}  // namespace tidewell::testing
