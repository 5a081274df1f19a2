// Starting a run: a new player's tutorial hold, a returning player's touch, and the back key.
#include "game/services/native_helper.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

using orvel::native::NativeHelper;

class RunStartTest : public ScenarioTest {
 protected:
  void SetUp() override { NativeHelper::ClearQuitRequest(); }
  void TearDown() override { NativeHelper::ClearQuitRequest(); }

  /// Plays a run into the first line's bar and waits until the pre-game is back.
  void DieAndReturnToPreGame() {
    StartRun();
    Line* line = NextLine();
    ASSERT_NE(line, nullptr);
    PlaceUnder(*line, Hole(*line)[0].x - 0.5f);
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }));
    ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame && game().InputAllowed(); }));
  }
};

TEST_F(RunStartTest, ANewPlayerStartsByHoldingLongerThanAThirdOfASecondWhileTheHandShows) {
  Boot();
  EXPECT_TRUE(HandShown());
  EXPECT_EQ(game().CurrentLevel(), -2);
  EXPECT_EQ(ui().ScreenState(), "ui_main");  // the title over the tutorial
  const float startY = SquidPosition().y;
  EXPECT_TRUE(squid().IsMoving());

  Press();
  Step(15);  // a quarter of a second held
  EXPECT_EQ(game().state(), Game::State::PreGame);
  EXPECT_EQ(game().CurrentLevel(), -2);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::Ingame; }, 6)) << "held 0.35 s";

  EXPECT_EQ(game().CurrentLevel(), -1);
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(ui().ScreenState(), "ui_game");
  EXPECT_TRUE(tw::GameObject::Find("/Squid/Arrow")->ActiveSelf());
  // The first line lies the world's tutorial distance above where the creature was when play
  // started, hole in the middle.
  float gap = game().GetWorld()->UnitsFromTutorialToFirstLine();
  Line* first = NextLine();
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->transform().Position().y, startY + gap);
  EXPECT_LT(first->transform().Position().y, SquidPosition().y + gap + 0.01f);
  EXPECT_NEAR(HoleMiddle(*first), 0, 1e-4f);
  EXPECT_TRUE(first->gameObject().ActiveSelf());

  // The starting touch does not steer; the next frame of the same touch begins the move.
  EXPECT_FALSE(game().Touching());
  Step();
  EXPECT_TRUE(game().Touching());
}

TEST_F(RunStartTest, ATutorialTouchReleasedEarlyMakesTheNextTouchStartAtOnce) {
  Boot();
  Press();
  Step(6);
  Lift();
  Step(30);
  EXPECT_EQ(game().state(), Game::State::PreGame);
  Press();
  Step();
  EXPECT_EQ(game().state(), Game::State::Ingame);
}

TEST_F(RunStartTest, ANewPlayersTouchCountsOnlyWhileTheHandShows) {
  Boot();
  DieAndReturnToPreGame();
  // Back in the pre-game the creature swims up from far below; the hand waits for it.
  EXPECT_EQ(game().CurrentLevel(), -2);
  EXPECT_FALSE(HandShown());
  Press();
  Step(30);
  EXPECT_EQ(game().state(), Game::State::PreGame);
  Lift();
  ASSERT_TRUE(StepUntil([&] { return HandShown(); }));
  EXPECT_LE(camera().transform().Position().y - SquidPosition().y, 1.5f + 0.1f);
  Press();
  Step(12);
  EXPECT_EQ(game().state(), Game::State::PreGame) << "the hold starts when the hand shows";
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::Ingame; }, 12));
}

TEST_F(RunStartTest, AReturningPlayerStartsWithTheFirstTouchFrameOnceTheCreatureIsClose) {
  BootAndStart({.bestLevel = 12});
  ASSERT_EQ(game().state(), Game::State::Ingame);  // at start-up the creature is close at once
  Line* line = NextLine();
  PlaceUnder(*line, Hole(*line)[0].x - 0.5f);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }));
  // A returning player sees the missions before the pre-game.
  ASSERT_TRUE(StepUntil([&] { return ui().MissionIsOn(); }));
  EXPECT_FALSE(tw::GameObject::Find("/Squid/Arrow")->ActiveSelf());
  EXPECT_EQ(game().state(), Game::State::GameOver);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }));
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(ui().ScreenState(), "ui_gameover");  // the card stays over the pre-game

  // Held from the first pre-game frame: ignored while the creature is more than 2.5 below the
  // camera's middle, and tested afresh every frame of the same touch.
  Press(FingerX, FingerY, 1);  // a second finger never counts
  Press();
  float distance = camera().transform().Position().y - SquidPosition().y;
  ASSERT_GT(distance, 2.5f);
  float previous = distance;
  int frames = 0;
  while (game().state() == Game::State::PreGame && frames++ < Patience) {
    previous = distance;
    Step();
    distance = camera().transform().Position().y - SquidPosition().y;
  }
  ASSERT_EQ(game().state(), Game::State::Ingame);
  EXPECT_LE(previous, 2.5f) << "started while still far below";
  EXPECT_GT(frames, 5);
  EXPECT_EQ(game().CurrentLevel(), -1);
}

TEST_F(RunStartTest, OnlyTheFirstFingerOutsideTheButtonsStartsARun) {
  Store({.bestLevel = 12});
  Boot();
  Press(FingerX, FingerY, 1);
  Step(30);
  EXPECT_EQ(game().state(), Game::State::PreGame);
  Lift(1);
  Step();
  Press();
  Step();
  EXPECT_EQ(game().state(), Game::State::Ingame);
}

TEST_F(RunStartTest, TheBackKeySendsTheGameAwayOnlyFromThePreGame) {
  Store({.bestLevel = 12});
  Boot();
  // Start-up: input comes on at the end of the first pre-game frame.
  BackKey();
  Step();
  EXPECT_TRUE(NativeHelper::QuitRequested());
  NativeHelper::ClearQuitRequest();

  StartRun();
  BackKey();
  Step();
  EXPECT_FALSE(NativeHelper::QuitRequested()) << "in a run";

  Line* line = NextLine();
  PlaceUnder(*line, Hole(*line)[1].x + 0.5f);
  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::GameOver; }));
  BackKey();
  Step();
  EXPECT_FALSE(NativeHelper::QuitRequested()) << "at game over";

  ASSERT_TRUE(StepUntil([&] { return game().state() == Game::State::PreGame; }));
  game().OnGoToShop();
  BackKey();
  Step();
  EXPECT_FALSE(NativeHelper::QuitRequested()) << "in the shop";
  game().OnGetBackFromShop();
  BackKey();
  Step();
  EXPECT_TRUE(NativeHelper::QuitRequested());
}

}  // namespace
}  // namespace tidewell::testing
