// Shortcut portals: which ones the hat shows, and each portal carrying the creature through the
// first line into its world.
#include "game/progress/shortcut.h"
#include "engine/anim/animator.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

constexpr std::int32_t Opened = 9999999;

class ShortcutTest : public ScenarioTest {
 protected:
  static tw::GameObject* Portal(int world) {
    return tw::GameObject::Find("/Game/Shortcuts/Shortcut_W" + std::to_string(world));
  }
};

TEST_F(ShortcutTest, TheHatShowsOnlyOpenPortalsIdlingAQuarterCycleApart) {
  BootAndStart({.bestLevel = 10, .shortcuts = {{"world3", Opened}, {"world5", Opened}, {"world2", 0}}});
  ASSERT_NE(Portal(2), nullptr);
  EXPECT_FALSE(Portal(2)->ActiveInHierarchy()) << "collected but unpaid";
  EXPECT_FALSE(Portal(4)->ActiveInHierarchy()) << "never collected";
  ASSERT_TRUE(Portal(3)->ActiveInHierarchy());
  ASSERT_TRUE(Portal(5)->ActiveInHierarchy());
  // Asked for at the start of play, before any frame has advanced them.
  const auto idle = [](int world) { return Portal(world)->GetComponent<tw::Animator>()->CurrentState(0); };
  EXPECT_TRUE(idle(3).IsName(Shortcut::IdleState));
  const float dt = 2.0f / 60;  // a frame or two may have run since
  EXPECT_NEAR(idle(3).normalizedTime, 0.25f, dt);
  EXPECT_NEAR(idle(5).normalizedTime, 0.75f, dt);
}

TEST_F(ShortcutTest, WithoutOpenShortcutsNoPortalShows) {
  BootAndStart({.bestLevel = 10});
  for (int w = 2; w <= 5; ++w) EXPECT_FALSE(Portal(w)->ActiveInHierarchy()) << w;
}

// Every portal, end to end: the creature swims into it, is carried through the first line's hole
// without touching the bar, and the run goes on in the first level of the destination world.
TEST_F(ShortcutTest, EachPortalCarriesTheCreatureThroughTheFirstLineIntoItsWorld) {
  for (int world = 2; world <= 5; ++world) {
    SCOPED_TRACE("world " + std::to_string(world));
    Restart();
    BootAndStart({.bestLevel = 10, .shortcuts = {{"world" + std::to_string(world), Opened}}});
    tw::GameObject* portal = Portal(world);
    ASSERT_TRUE(portal && portal->ActiveInHierarchy());
    const int destination = portal->GetComponent<Shortcut>()->DestinationLevel();
    EXPECT_EQ(destination, (world - 1) * 20);

    const tw::Vec3 at = portal->transform().Position();
    Teleport({at.x, at.y - 0.9f, 0}, 0);
    ASSERT_TRUE(StepUntil([&] { return game().CurrentLevel() == destination - 1; }, 60)) << "never entered";
    ASSERT_TRUE(StepUntil([&] {
      return game().CurrentLevel() >= destination || game().state() != Game::State::Ingame;
    })) << "never reached the line";
    EXPECT_EQ(game().state(), Game::State::Ingame) << "died: " << game().LastDeathCause();
    EXPECT_EQ(game().CurrentLevel(), destination);
    EXPECT_EQ(game().WarpedToWorld(), world);
    EXPECT_EQ(game().Points(), 0) << "a carried break scores nothing";
    EXPECT_EQ(tw::GameObject::Find("/Squid"), &squid().gameObject()) << "handed back to the run";
    EXPECT_FALSE(portal->ActiveSelf());

    // Swimming on upright from the hole, the run lives on.
    EXPECT_NEAR(squid().Angle(), 0, 1.0f);
    Step(30);
    EXPECT_EQ(game().state(), Game::State::Ingame);
  }
}

}  // namespace
}  // namespace tidewell::testing
