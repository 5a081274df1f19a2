// Going through a line's hole: each kind of break with its points, speed change, turn and shake.
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

using B = Line::BreakState;

class BreaksTest : public ScenarioTest {
 protected:
  tw::Animator& Shake() const {
    return *tw::GameObject::Find("/CameraRig/Main Camera")->GetComponent<tw::Animator>();
  }
  static bool Active(const Line& line, const char* path) {
    tw::GameObject* obj = line.gameObject().FindChild(path);
    return obj && obj->ActiveSelf();
  }
};

struct BreakCase {
  const char* name;
  B state;
  int points;
  float speedChange;  // right after the break, world units per second
  float turn;         // degrees, counter-clockwise
  bool shake;
};

TEST_F(BreaksTest, EachKindOfBreakScoresChangesTheSpeedAndShowsItself) {
  // The first line is broken from level -1: the perfect speed-up is 2.2 x (1 + 1/200).
  const BreakCase cases[] = {
      {"perfect", B::Perfect, 10, 2.2f * 1.005f, 0, false},
      {"standard", B::Standard, 5, 0, 0, false},
      {"graze left", B::GrazeLeft, 3, -2.0f, 24, true},
      {"graze right", B::GrazeRight, 3, -2.0f, -24, true},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    BootAndStart();
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    const float dx = c.state == B::Perfect     ? PerfectDx(*line)
                     : c.state == B::Standard  ? StandardDx(*line)
                     : c.state == B::GrazeLeft ? GrazeLeftDx(*line)
                                               : GrazeRightDx(*line);
    ASSERT_TRUE(BreakNextAt(dx));
    EXPECT_EQ(game().CurrentLevel(), 0);
    EXPECT_EQ(game().Points(), c.points);
    EXPECT_TRUE(line->Broken());
    const BreakStateCounter& counted = game().GetMissionCounter().GetTotalBreakStateCounter();
    EXPECT_EQ(counted.Total(), 1);
    EXPECT_EQ(counted.TotalPerfect(), c.state == B::Perfect ? 1 : 0);
    EXPECT_EQ(counted.TotalGraze(), c.points == 3 ? 1 : 0);

    // The line shows how it was broken.
    EXPECT_EQ(Active(*line, "Animation/Break/Perfect"), c.state == B::Perfect);
    EXPECT_EQ(Active(*line, "Animation/Break/Standard/Point"), c.state == B::Standard);
    EXPECT_EQ(Active(*line, "Animation/Break/Standard/Graze"), c.points == 3);
    // A graze breaks off the end it touched.
    EXPECT_EQ(Active(*line, "Animation/Left/Broken Particle"), c.state == B::GrazeLeft);
    EXPECT_EQ(Active(*line, "Animation/Right/Broken Particle"), c.state == B::GrazeRight);

    // Speed: the base of level 0 plus the change, fading back to the base.
    const float base = squid().CurrentBaseSpeed();
    Step(3);
    const float speed = squid().Velocity().Length();
    if (c.turn == 0) {
      EXPECT_NEAR(speed, base + c.speedChange, 0.06f);
    } else {
      // The graze blend shortens the heading for a moment; the slow-down still shows.
      EXPECT_LT(speed, base + c.speedChange + 0.1f);
      EXPECT_GT(speed, 0.5f);
    }
    const float turned = tw::math::WrapAngle(squid().Angle());
    EXPECT_NEAR(turned, c.turn, 0.01f);
    EXPECT_NEAR(tw::math::WrapAngle(squid().StartLookAngle()), c.turn, 0.01f) << "steering follows the turn";

    // A graze shakes the camera from 60% into the shake (power 0.4).
    const tw::AnimatorStateInfo shake = Shake().CurrentState(0);
    EXPECT_EQ(shake.IsName("game_camera_shake"), c.shake);
    if (c.shake) {
      EXPECT_NEAR(shake.normalizedTime, 0.6f, 0.1f);
    }

    StepSeconds(1.7f);
    EXPECT_NEAR(squid().Velocity().Length(), squid().CurrentBaseSpeed(), 0.02f) << "the change ran out";
    EXPECT_EQ(game().state(), Game::State::Ingame);
  }
}

TEST_F(BreaksTest, TheSpeedRisesWithTheLevelsAndAPerfectGivesLessFurtherDown) {
  BootAndStart();
  PerfectUpTo(3);
  const float early = squid().CurrentBaseSpeed();
  StepSeconds(1.7f);  // let the speed-up run out before the next perfect
  ASSERT_TRUE(BreakNextAt(0));
  EXPECT_EQ(game().CurrentLevel(), 4);
  EXPECT_GT(squid().CurrentBaseSpeed(), early);
  EXPECT_NEAR(squid().PerfectSpeedUp().speedChange, 2.2f * (1 - 3.0f / 200), 0.02f);
  EXPECT_EQ(game().Points(), 50);
}

TEST_F(BreaksTest, ContactOutsideTheHoleEndsTheRun) {
  const struct {
    const char* name;
    float fromLeftEnd;  // the creature's centre relative to the hole's left end, in radii
  } cases[] = {
      {"on the bar", -2.0f},
      {"over the end", 0.0f},
      {"just inside the end", 0.25f},  // not more than 0.3 radius inside
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    BootAndStart();
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    PlaceUnder(*line, Hole(*line)[0].x + c.fromLeftEnd * squid().Radius());
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 30));
    EXPECT_STREQ(game().LastDeathCause(), "line");
    EXPECT_EQ(game().CurrentLevel(), -1);
    EXPECT_EQ(game().Points(), 0);
    EXPECT_FALSE(line->Broken());
    EXPECT_FALSE(squid().IsMoving());
  }
}

TEST_F(BreaksTest, LeavingTheFieldSidewaysEndsTheRun) {
  BootAndStart();
  Teleport({game().maxWorldX() - 0.05f, SquidPosition().y, 0}, 280);  // heading right
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 10));
  EXPECT_STREQ(game().LastDeathCause(), "edge");
  EXPECT_GT(SquidPosition().x, game().maxWorldX());
}

TEST_F(BreaksTest, ABrokenLineCountsOnceButStillKillsOutsideItsHole) {
  BootAndStart();
  Line* line = NextLine();
  ASSERT_TRUE(BreakNextAt(0));
  ASSERT_TRUE(line->Broken());

  // Through the open hole again: nothing counts a second time.
  PlaceUnder(*line, HoleMiddle(*line));
  Step(20);
  ASSERT_GT(SquidPosition().y, line->transform().Position().y + 0.3f);
  EXPECT_EQ(game().CurrentLevel(), 0);
  EXPECT_EQ(game().Points(), 10);
  EXPECT_EQ(game().state(), Game::State::Ingame);

  // Into its bar: the run ends.
  PlaceUnder(*line, Hole(*line)[1].x + 0.5f);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 30));
  EXPECT_STREQ(game().LastDeathCause(), "line");
  EXPECT_EQ(game().Points(), 10);
}

}  // namespace
}  // namespace tidewell::testing
