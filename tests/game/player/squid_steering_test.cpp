// Steering: the 80 / 280 degree limits, drags beyond 200 degrees, and steering ignored at the surface.
#include "tests/game/player/squid_test_scene.h"

namespace tidewell::testing {
namespace {

TEST(SquidClampZRotation, KeepsTheHeadingWithin80DegreesOfStraightUp) {
  struct Case {
    float wanted, change, current, want;
  } cases[] = {
      {30, 30, 0, 30},       // inside the limits
      {80, 80, 0, 80},       // exactly at the left limit: allowed
      {280, -80, 350, 280},  // exactly at the right limit: allowed
      {81, 81, 10, 80},      // just past the left limit: stops there
      {279, -81, 350, 280},  // just past the right limit
      {200, 200, 10, 80},    // a wanted heading pointing down stops on the side already pointed to
      {200, -160, 300, 280},
      {100, 100, 300, 280},  // pointing right, a wanted left heading past the limit stops at 280
      {10, 210, 160, 80},    // a change of more than 200 degrees stops at a limit however it ends
      {350, -250, 200, 280},
      {30, 200, 0, 30},  // a change of exactly 200 is allowed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.wanted << " " << c.change << " " << c.current);
    EXPECT_FLOAT_EQ(Squid::ClampZRotation(c.wanted, c.change, c.current), c.want);
  }
}

using SquidSteering = SquidScene;

TEST_F(SquidSteering, TurnsRelativeToTheHeadingAtTheStartOfTheMove) {
  Place({0, 0}, 30);
  squid->StartNewMove();
  squid->SetDirection(20);
  EXPECT_FLOAT_EQ(squid->Angle(), 50);
  squid->SetDirection(-40);  // not cumulative: 30 - 40
  EXPECT_FLOAT_EQ(squid->Angle(), 350);
  // A new move takes the present heading as its reference.
  squid->StartNewMove();
  squid->SetDirection(-30);
  EXPECT_FLOAT_EQ(squid->Angle(), 320);
}

TEST_F(SquidSteering, AGradualDragStopsAtEitherLimit) {
  Place({0, 0});
  squid->StartNewMove();
  for (float deg = 0; deg <= 150; deg += 5) squid->SetDirection(deg);
  EXPECT_FLOAT_EQ(squid->Angle(), 80);
  for (float deg = 150; deg >= -150; deg -= 5) squid->SetDirection(deg);
  EXPECT_FLOAT_EQ(squid->Angle(), 280);
  // Back inside the limits the heading follows the finger again.
  squid->SetDirection(-30);
  EXPECT_FLOAT_EQ(squid->Angle(), 330);
}

TEST_F(SquidSteering, ADragBeyond200DegreesLeavesTheHeadingAtALimit) {
  Place({0, 0}, 10);
  squid->StartNewMove();
  squid->SetDirection(-340);  // would end at 30, but the drag is too long
  EXPECT_FLOAT_EQ(squid->Angle(), 80);
  Place({0, 0}, 350);
  squid->StartNewMove();
  squid->SetDirection(300);
  EXPECT_FLOAT_EQ(squid->Angle(), 280);
}

TEST_F(SquidSteering, SteeringIsIgnoredAboveTheSurface) {
  Place({0, 0}, 10);
  squid->StartNewMove();
  game.level = 100;
  squid->SetDirection(40);
  EXPECT_FLOAT_EQ(squid->Angle(), 10);
}

TEST_F(SquidSteering, TheGameClockSetsThePaceOfSwimming) {
  // The run controller slows the clock (and the drag with it) at each new world.
  Place({0, 0});
  Swim(0.5f);
  const float normalPace = Position().y;
  EXPECT_NEAR(normalPace, 2.0f, 0.05f);  // 4 units per second at level 0
  Place({0, 0});
  tw::Clock("Game").SetLocalTimeScale(0.2f);
  Swim(0.5f);
  EXPECT_NEAR(Position().y, normalPace * 0.2f, 0.01f);
}

}  // namespace
}  // namespace tidewell::testing
