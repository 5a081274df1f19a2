// Steering with a horizontal drag: degrees per inch, the limits at 80 and 280 degrees, the reference
// after a break, and the gentler drag while the game clock is slowed.
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

class SteeringTest : public ScenarioTest {
 protected:
  void SetUp() override { BootAndStart(); }

  /// Puts the finger down at `x` and lets the first frame of the touch start the move.
  void BeginMove(float x = FingerX) {
    Press(x);
    Step();
    ASSERT_TRUE(game().Touching());
  }
  /// Drags to `toX` in steps of at most `step` pixels, one frame each; calls `each` after every
  /// frame.
  void DragGradually(
      float toX, float step, const std::function<void()>& each = [] {}) {
    while (std::fabs(toX - fingerX) > 0.01f) {
      const float next = fingerX + std::clamp(toX - fingerX, -step, step);
      DragTo(next);
      Step();
      each();
    }
  }
  float Angle() const { return squid().Angle(); }
};

TEST_F(SteeringTest, TheDragTurnsTheCreatureByDegreesPerInch) {
  EXPECT_EQ(game().DegreesPerInch(), 55);
  const struct {
    float degrees;
    float expected;
  } cases[] = {{27.5f, 27.5f}, {-27.5f, 332.5f}, {55, 55}, {-55, 305}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    Teleport(SquidPosition(), 0);
    BeginMove();
    DragTo(FingerX + PixelsFor(c.degrees));
    Step();
    EXPECT_NEAR(Angle(), c.expected, 0.01f);
    // Only the horizontal part of the drag counts.
    DragTo(FingerX + PixelsFor(c.degrees), 0, FingerY - 200);
    Step();
    EXPECT_NEAR(Angle(), c.expected, 0.01f);
    // The creature swims along its heading.
    const tw::Vec3 v = squid().Velocity();
    EXPECT_NEAR(std::atan2(-v.x, v.y) * tw::Rad2Deg, tw::math::WrapAngle(c.expected), 0.05f);
    Lift();
    Step();
    EXPECT_FALSE(game().Touching());
  }
}

TEST_F(SteeringTest, ATurnStopsAtTheLimitOnTheSideTheCreaturePointsTo) {
  const struct {
    const char* name;
    float toDegrees;  // the whole drag, counter-clockwise positive
    float limit;
  } cases[] = {
      {"left to 92 degrees", 92, 80},
      {"right to 92 degrees", -92, 280},
      // Past 200 degrees the wanted heading would come round to the other side: it stays put.
      // (Only a pointer dragged beyond the window's edge gets this far on this screen.)
      {"left to 300 degrees", 300, 80},
      {"right to 300 degrees", -300, 280},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Teleport(SquidPosition(), 0);
    BeginMove();
    bool limited = false;
    DragGradually(FingerX + PixelsFor(c.toDegrees), 12, [&] {
      const float a = Angle();
      // Never beyond the limit: within 80 degrees of straight up, 80 and 280 included.
      EXPECT_TRUE(a <= 80.0f || a >= 280.0f) << a;
      limited = limited || a == c.limit;
    });
    EXPECT_TRUE(limited);
    EXPECT_EQ(Angle(), c.limit);
    // Dragging back turns it back from the reference of the move.
    DragTo(FingerX + PixelsFor(c.toDegrees > 0 ? 40 : -40));
    Step();
    EXPECT_NEAR(tw::math::WrapAngle(Angle()), c.toDegrees > 0 ? 40 : -40, 0.01f);
    Lift();
    Step();
  }
}

TEST_F(SteeringTest, ASecondFingerDoesNotSteer) {
  Press(FingerX, FingerY, 1);
  Step();
  DragTo(FingerX + PixelsFor(40), 1);
  Step(3);
  EXPECT_FALSE(game().Touching());
  EXPECT_EQ(Angle(), 0);
}

TEST_F(SteeringTest, AfterABreakAHeldFingerSteersFromWhereItIsNow) {
  BeginMove();
  DragGradually(FingerX + PixelsFor(92), 12);
  ASSERT_EQ(Angle(), 80);  // held at the limit, the finger 12 degrees further
  Line* line = NextLine();
  ASSERT_NE(line, nullptr);
  // Keep the move (and the finger) going into the line's hole.
  PlaceUnder(*line, HoleMiddle(*line) + 0.6f, 80, false);
  ASSERT_TRUE(StepUntil([&] { return game().CurrentLevel() == 0; }, 30));
  EXPECT_FALSE(game().Touching());
  Step();  // the held finger starts a new move from the heading at the break
  EXPECT_TRUE(game().Touching());
  const float heading = Angle();
  DragTo(fingerX + PixelsFor(-27.5f));
  Step();
  // From the first touch it would be 92 - 27.5 = 64.5 degrees; from the break it is 27.5 less than
  // the heading the creature had there.
  EXPECT_NEAR(Angle(), heading - 27.5f, 0.01f);
}

TEST_F(SteeringTest, WhileTheClockIsSlowedTheSameDragTurnsLess) {
  PerfectUpTo(19);
  StepSeconds(0.2f);
  ASSERT_EQ(gameClock().LocalTimeScale(), 1.0f);
  ASSERT_TRUE(BreakNextAt(0));  // into world 2
  ASSERT_EQ(game().CurrentLevel(), 20);
  EXPECT_NEAR(gameClock().LocalTimeScale(), 0.2f, 1e-5f);
  const float heading = Angle();
  BeginMove();
  const float scale = gameClock().TimeScale();
  EXPECT_NEAR(scale, 0.2f, 1e-5f) << "still in the 0.1 s before the clock comes back";
  DragTo(FingerX + PixelsFor(55));
  Step();
  EXPECT_NEAR(Angle(), heading + 55 * scale, 0.01f);
  Lift();

  // The clock comes back to the loop's pace over the next 1.6 s, on the frame time.
  StepSeconds(0.6f);
  const float midway = gameClock().LocalTimeScale();
  EXPECT_GT(midway, 0.25f);
  EXPECT_LT(midway, 0.95f);
  StepSeconds(1.0f);
  EXPECT_NEAR(gameClock().LocalTimeScale(), 1.0f, 1e-5f);
  Teleport(SquidPosition(), 0);
  BeginMove();
  DragTo(FingerX + PixelsFor(55));
  Step();
  EXPECT_NEAR(Angle(), 55, 0.01f);
}

}  // namespace
}  // namespace tidewell::testing
