// Level 100: the flight out of the water, the apex, the dive back in at the same place on the
// screen, and the next loop at a faster pace from level -2.
#include "engine/render/camera.h"
#include "game/world/level.h"
#include "game/world/top.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

class SurfaceTest : public ScenarioTest {
 protected:
  /// Plays a run up to line 99 and breaks it with a perfect, heading `angle`.
  void BreakOntoTheSurface(float angle) {
    BootAndStart();
    PerfectUpTo(99);
    HoldStill(1.7f);  // the world-change slow motion of level 80 runs out first
    ASSERT_EQ(gameClock().LocalTimeScale(), 1.0f);
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    surfaceLineY = line->transform().Position().y;
    PlaceUnder(*line, HoleMiddle(*line), angle);
    ASSERT_TRUE(StepUntil([&] { return game().CurrentLevel() == 100; }, 30));
  }
  tw::Vec3 ScreenOf(tw::Vec3 world) const { return camera().camera()->WorldToScreenPoint(world); }
  static float HeadingOf(tw::Vec3 v) { return std::atan2(-v.x, v.y) * tw::Rad2Deg; }

  float surfaceLineY = 0;
};

TEST_F(SurfaceTest, TheCreatureFliesFallsBackAndDivesInAtTheSamePlaceOnTheScreen) {
  BreakOntoTheSurface(350);  // a little to the right, so the flight drifts towards the wall
  EXPECT_EQ(game().NewGamePlus(), 1);
  EXPECT_EQ(game().Points(), 1010);
  EXPECT_EQ(ui().ScreenState(), "ui_level100");
  // The slow motion at the pace of the loop just finished.
  EXPECT_NEAR(gameClock().LocalTimeScale(), 0.2f, 1e-5f);
  EXPECT_FALSE(tw::GameObject::Find("/Squid/Bubbles")->ActiveSelf());
  EXPECT_FALSE(tw::GameObject::Find("/Squid/Perfect")->ActiveSelf());
  for (const Line* line : world().Lines()) EXPECT_FALSE(line->InUse());
  EXPECT_EQ(world().NextWorldY(), World::NoNextWorldY);
  EXPECT_NEAR(squid().LastLineBrokenY(), surfaceLineY, 1e-3f);

  // Above the surface the finger does nothing; the creature points along its flight.
  Press();
  Step();
  DragTo(FingerX + PixelsFor(60));
  Step(2);
  EXPECT_NEAR(tw::math::WrapAngle(squid().Angle()), HeadingOf(squid().Velocity()), 0.01f);
  Lift();

  // The sides of the field turn it back instead of ending the run.
  ASSERT_GT(squid().Velocity().x, 0);
  const tw::Vec3 p = SquidPosition();
  Teleport({game().maxWorldX() + 0.02f, p.y, 0}, squid().Angle(), false);
  Step();
  EXPECT_LT(squid().Velocity().x, 0);
  EXPECT_EQ(game().state(), Game::State::Ingame);
  Step(2);
  EXPECT_LT(squid().Velocity().x, 0) << "turned back once, not every frame while outside";

  // The apex: the levels below move far down, the view zooms in and starts to turn over.
  std::vector<float> levelYs;
  for (const Level* level : world().InstantiatedLevels()) levelYs.push_back(level->transform().Position().y);
  ASSERT_TRUE(StepUntil([&] { return squid().Velocity().y < 0; }));
  EXPECT_GT(SquidPosition().y, surfaceLineY + 1);
  for (size_t i = 0; i < levelYs.size() && i < world().InstantiatedLevels().size(); ++i)
    EXPECT_NEAR(world().InstantiatedLevels()[i]->transform().Position().y, levelYs[i] - 500, 1e-2f);
  Step(6);
  EXPECT_GT(camera().transform().LocalAngle(), 0);

  // The fall: the creature dives back in where it fell on the screen, heading up, in the next loop.
  // The view has turned over by then, so the picture goes on without a jump: from the last frame
  // above the surface to the first one below it, the creature and the surface move on the screen
  // no more than in any other frame of the fall (about 12 pixels).
  tw::Vec3 squidOnScreen{0, 0, 0}, surfaceOnScreen{0, 0, 0};
  ASSERT_TRUE(StepUntil([&] {
    if (game().state() == Game::State::PreGame) return true;
    squidOnScreen = ScreenOf(SquidPosition());
    surfaceOnScreen = ScreenOf(world().BackgroundTop()->transform().Position());
    return false;
  }));
  EXPECT_EQ(game().CurrentLevel(), -2);
  EXPECT_EQ(game().NewGamePlus(), 1);
  EXPECT_EQ(game().Points(), 1010);
  EXPECT_EQ(ui().ScreenState(), "ui_game_idle");
  EXPECT_NEAR(gameClock().LocalTimeScale(), 1.2f, 1e-5f) << "the next loop's pace at once";
  EXPECT_GT(squid().Velocity().y, 0);
  EXPECT_EQ(camera().transform().LocalAngle(), 0);
  EXPECT_LT(std::fabs(SquidPosition().y), 10.0f) << "the scene is laid out again near the origin";
  const tw::Vec3 fell = squid().ScreenPoint();
  const tw::Vec3 now = ScreenOf(SquidPosition());
  EXPECT_NEAR(now.x, fell.x, 8.0f);
  EXPECT_NEAR(now.y, fell.y, 8.0f);
  EXPECT_NEAR(now.x, squidOnScreen.x, 20.0f);
  EXPECT_NEAR(now.y, squidOnScreen.y, 20.0f);
  const tw::Vec3 surfaceNow = ScreenOf(world().BackgroundTop()->transform().Position());
  EXPECT_NEAR(surfaceNow.x, surfaceOnScreen.x, 20.0f);
  EXPECT_NEAR(surfaceNow.y, surfaceOnScreen.y, 20.0f);
}

TEST_F(SurfaceTest, TheNextLoopStartsWithTheFirstTouchAndRunsFaster) {
  BreakOntoTheSurface(0);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }));
  Step(10);
  EXPECT_EQ(game().state(), Game::State::PreGame);

  // Any first touch frame starts play: no distance, hand or hold test, and no arrow.
  Press();
  Step();
  ASSERT_EQ(game().state(), Game::State::Ingame);
  EXPECT_EQ(game().CurrentLevel(), -1);
  EXPECT_EQ(ui().ScreenState(), "ui_game_idle") << "the in-game layout is not played again";
  EXPECT_FALSE(HandShown());
  EXPECT_FALSE(tw::GameObject::Find("/Squid/Arrow")->ActiveSelf());
  Lift();
  Line* first = NextLine();
  ASSERT_NE(first, nullptr);
  auto hole = Hole(*first);
  EXPECT_NEAR(hole[1].x - hole[0].x, 3.2f, 1e-3f) << "the first line of a later loop: hole scale 2";

  ASSERT_TRUE(BreakNextAt(0));
  EXPECT_EQ(game().CurrentLevel(), 0);
  EXPECT_EQ(game().NewGamePlus(), 1);
  EXPECT_EQ(game().Points(), 1020);
  HoldStill(1.7f);
  // The character's time line runs 1.2 times faster: it covers 1.2 x its speed per second.
  const float before = SquidPosition().y;
  Step(30);
  const float covered = SquidPosition().y - before;
  EXPECT_NEAR(covered, squid().CurrentBaseSpeed() * 1.2f * 0.5f, 0.02f);
  EXPECT_NEAR(squid().CurrentBaseSpeed(), 3.4f, 1e-3f) << "the speed of level 0 again";
}

TEST_F(SurfaceTest, DyingDuringAWorldChangesSlowMotionLeavesTheNextRunAtTheFirstLoopsPace) {
  BreakOntoTheSurface(0);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }));
  StartRun();
  PerfectUpTo(20);
  ASSERT_EQ(game().NewGamePlus(), 1);
  ASSERT_LT(gameClock().LocalTimeScale(), 1.0f) << "the second world's slow motion runs";
  // Straight into the next line's bar while the clock is still coming back to the loop's pace.
  Line* line = NextLine();
  ASSERT_NE(line, nullptr);
  PlaceUnder(*line, Hole(*line)[0].x - 0.6f);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }, 20));
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }));
  StepSeconds(2.0f);  // longer than any slow motion
  EXPECT_EQ(gameClock().LocalTimeScale(), 1.0f);
}

}  // namespace
}  // namespace tidewell::testing
