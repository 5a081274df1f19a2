// Line contacts: the break state and its speed change, graze turns, hits outside the hole, broken
// lines, the surface; and enemies, pickups and eggs.
#include "game/progress/data_manager.h"
#include "tests/game/player/squid_test_scene.h"

namespace tidewell::testing {
namespace {

class SquidContact : public SquidScene {
 protected:
  static constexpr float LineY = 1;

  /// Swims straight up at `x` into a line whose hole runs from `leftX` to `rightX`, up to the
  /// frame in which the contact is judged.
  Line* SwimInto(float x, float leftX = -0.5f, float rightX = 0.5f) {
    Line* line = MakeLine(LineY, leftX, rightX);
    Place({x, LineY - 0.4f});
    squid->StartNewMove();
    for (int i = 0; i < 30 && game.calls.empty(); ++i) Step();
    return line;
  }
  /// The stand-in line has no sides to break off, so a graze turn would run the character into
  /// its bar on the following steps; the world has moved on by then in the game.
  void RemoveLine(Line* line) { tw::GameObject::Destroy(&line->gameObject()); }
};

TEST_F(SquidContact, TheBreakStateFollowsWhereTheCentrePassesTheHole) {
  // Hole from -0.5 to 0.5, radius 0.25: hit unless more than 0.075 inside both ends; graze within
  // 0.25 of an end; perfect within 0.1 of the middle.
  struct Case {
    float x;
    const char* want;
  } cases[] = {
      {0.0f, "Perfect"},     {0.09f, "Perfect"},   {-0.09f, "Perfect"},   {0.11f, "Standard"},
      {-0.2f, "Standard"},   {-0.3f, "GrazeLeft"}, {-0.42f, "GrazeLeft"}, {0.3f, "GrazeRight"},
      {0.42f, "GrazeRight"}, {-0.44f, "hit"},      {0.44f, "hit"},        {1.5f, "hit"},
  };
  const char* names[] = {"Perfect", "Standard", "GrazeLeft", "GrazeRight"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    tw::GameObject::Destroy(squidObject);
    MakeSquid(TestSquidFields());
    game = RecordingGame{};
    game.level = 10;
    game.squid = squid;
    squid->SetReports(&game);
    Line* line = SwimInto(c.x);
    if (std::string(c.want) == "hit") {
      EXPECT_EQ(game.Count("lineHit"), 1);
      EXPECT_TRUE(game.breaks.empty());
      EXPECT_FALSE(squid->IsMoving());
      EXPECT_FALSE(line->Broken());
    } else {
      ASSERT_EQ(game.breaks.size(), 1u);
      EXPECT_STREQ(names[static_cast<int>(game.breaks[0])], c.want);
      EXPECT_EQ(game.Count("lineHit"), 0);
      EXPECT_TRUE(line->Broken());
      EXPECT_FLOAT_EQ(squid->LastLineBrokenY(), LineY);
      EXPECT_TRUE(squid->IsMoving());
    }
    tw::GameObject::Destroy(&line->gameObject());
    Step();
  }
}

TEST_F(SquidContact, APerfectBreakTopsTheSpeedUp) {
  game.level = 10;
  SwimInto(0);
  ASSERT_EQ(game.breaks.at(0), Line::BreakState::Perfect);
  // 2 x (1 - 10 / 200) with nothing above the base speed yet.
  EXPECT_NEAR(squid->PerfectSpeedUp().speedChange, 1.9f, 1e-3f);
  EXPECT_TRUE(squidObject->FindChild("Perfect")->ActiveSelf());
  EXPECT_TRUE(squidObject->FindChild("Bubbles")->ActiveSelf());
  Step();
  const float base = squid->CurrentBaseSpeed();
  EXPECT_NEAR(base, 4.44f, 1e-3f);  // level 11
  EXPECT_NEAR(squid->Velocity().Length(), base + 1.9f * (1 - 1.0f / 60), 2e-3f);

  // A second perfect soon after adds only what tops the speed up to the same height above the
  // base, keeping what is left of the first.
  MakeLine(Position().y + 0.4f, Position().x - 0.5f, Position().x + 0.5f);
  for (int i = 0; i < 30 && game.breaks.size() < 2; ++i) Step();
  ASSERT_EQ(game.breaks.size(), 2u);
  ASSERT_EQ(game.breaks[1], Line::BreakState::Perfect);
  // Together with what is left of the first, the speed stands 2 x (1 - 11 / 200) above the base.
  EXPECT_NEAR(squid->Velocity().Length() - squid->CurrentBaseSpeed(), 1.89f, 0.04f);
  // The speed-up fades out over its duration.
  StepSeconds(1.1f);
  EXPECT_NEAR(squid->Velocity().Length(), squid->CurrentBaseSpeed(), 1e-3f);
}

TEST_F(SquidContact, APerfectBreakOfTheLastLineGetsHalfTheSpeedUp) {
  game.level = 99;
  SwimInto(0);
  ASSERT_EQ(game.breaks.at(0), Line::BreakState::Perfect);
  EXPECT_NEAR(squid->PerfectSpeedUp().speedChange, 2 * 0.505f, 1e-3f);
  // At the surface the break effects are switched off.
  EXPECT_FALSE(squidObject->FindChild("Bubbles")->ActiveSelf());
  EXPECT_FALSE(squidObject->FindChild("Perfect")->ActiveSelf());
}

TEST_F(SquidContact, AGrazeTurnsTheCharacterAndSlowsItDown) {
  game.level = 10;
  RemoveLine(SwimInto(-0.35f));
  ASSERT_EQ(game.breaks.at(0), Line::BreakState::GrazeLeft);
  // Turned 20 degrees counter-clockwise; the steering reference turned with it.
  EXPECT_FLOAT_EQ(squid->Angle(), 20);
  EXPECT_FLOAT_EQ(squid->StartLookAngle(), 20);
  EXPECT_TRUE(squid->Grazing());
  Step();
  const float base = squid->CurrentBaseSpeed();
  EXPECT_LT(squid->Velocity().Length(), base - 1.8f);
  // The heading blends from the old direction to the new one over 0.5 s.
  const tw::Vec2 v = squid->Velocity().xy().Normalized();
  EXPECT_GT(v.y, std::cos(20 * tw::Deg2Rad));
  StepSeconds(0.5f);
  EXPECT_FALSE(squid->Grazing());
  const tw::Vec2 after = squid->Velocity().xy().Normalized();
  EXPECT_NEAR(after.x, -std::sin(20 * tw::Deg2Rad), 1e-3f);
  // Steering continues from the turned heading.
  squid->SetDirection(0);
  EXPECT_FLOAT_EQ(squid->Angle(), 20);
}

TEST_F(SquidContact, AGrazeOnTheRightTurnsClockwise) {
  game.level = 10;
  SwimInto(0.35f);
  ASSERT_EQ(game.breaks.at(0), Line::BreakState::GrazeRight);
  EXPECT_FLOAT_EQ(squid->Angle(), 340);
  EXPECT_TRUE(squid->GrazeSlowDown().Active());
}

TEST_F(SquidContact, ANarrowHoleGrazesLeftWithoutATurn) {
  // Within one radius of both ends: GrazeLeft, and the two sides cancel the turn.
  SwimInto(0, -0.2f, 0.2f);
  ASSERT_EQ(game.breaks.at(0), Line::BreakState::GrazeLeft);
  EXPECT_FLOAT_EQ(squid->Angle(), 0);
  EXPECT_TRUE(squid->GrazeSlowDown().Active());
}

TEST_F(SquidContact, ABrokenLineCountsOnceAndStillKillsOutsideItsHole) {
  Line* line = SwimInto(0);
  ASSERT_EQ(game.breaks.size(), 1u);
  // Further steps of the same contact do not count again.
  Step(5);
  EXPECT_EQ(game.breaks.size(), 1u);
  EXPECT_EQ(game.Count("lineHit"), 0);
  // Touching the broken line outside its hole still ends the run.
  Place({1.5f, line->transform().Position().y});
  Step();
  EXPECT_EQ(game.Count("lineHit"), 1);
  EXPECT_FALSE(squid->IsMoving());
}

TEST_F(SquidContact, LinesAreIgnoredAtTheSurface) {
  game.level = 100;
  MakeLine(LineY, -0.5f, 0.5f);
  Place({1.5f, LineY});  // outside the hole
  Step(3);
  EXPECT_TRUE(game.calls.empty());
}

TEST_F(SquidContact, TheArrowGoesFromLevel11On) {
  game.level = 9;
  SwimInto(0);
  EXPECT_TRUE(squidObject->FindChild("Arrow")->ActiveSelf());
  MakeLine(Position().y + 0.4f, Position().x - 0.5f, Position().x + 0.5f);
  for (int i = 0; i < 30 && game.level < 11; ++i) Step();
  ASSERT_EQ(game.level, 11);
  EXPECT_FALSE(squidObject->FindChild("Arrow")->ActiveSelf());
}

TEST_F(SquidContact, AHitEndsTheRunOnce) {
  // A hit during the count does not start a second game over.
  SwimInto(1.5f);
  EXPECT_EQ(game.Count("lineHit"), 1);
  EXPECT_FALSE(squidObject->GetComponent<tw::CircleCollider>()->Enabled());
  EXPECT_FALSE(squidObject->FindChild("Heroine")->ActiveSelf());
  Place({1.5f, LineY});
  Step(5);
  EXPECT_EQ(game.Count("lineHit"), 1);
}

TEST_F(SquidContact, AnEnemyEndsTheRun) {
  tw::GameObject* enemy = tw::GameObject::Create("Enemy", root);
  enemy->SetTag("Enemy");
  enemy->transform().SetPosition(tw::Vec3{0, 0.5f, 0});
  enemy->AddComponent<tw::CircleCollider>()->SetRadius(0.2f);
  Place({0, 0});
  Swim(0.2f);
  EXPECT_EQ(game.Count("enemyDeath"), 1);
  EXPECT_FALSE(squid->IsMoving());
}

TEST_F(SquidContact, APickupBecomesATrailingEssence) {
  tw::GameObject* pickup = MakePickup({0, 0.3f});
  Place({0, 0});
  Swim(0.1f);
  EXPECT_EQ(game.Count("essence"), 1);
  EXPECT_FALSE(pickup->ActiveSelf());
  ASSERT_EQ(squid->Essences().size(), 1u);
  PlayerEssence* essence = squid->Essences()[0];
  EXPECT_EQ(essence->GetState(), PlayerEssence::State::One);
  EXPECT_TRUE(essence->IsMoving());  // settling into the chain
  EXPECT_EQ(essence->gameObject().Parent(), root);
  Step(5);
  EXPECT_EQ(game.Count("essence"), 1);
}

TEST_F(SquidContact, EggsAreRegisteredAtOnceAndTrailAtTheEndOfTheChain) {
  tw::GameObject* services = tw::GameObject::Create("Services");
  GameManager* profile = services->AddComponent<GameManager>();
  DataManager* data = services->AddComponent<DataManager>();
  HeroineData heroine;
  heroine.SetId("Heroine_Test");
  data->AddHeroine(heroine);

  Place({0, 0});
  Swim(0.05f);
  PickUp(2);
  StepSeconds(0.8f);  // both essences settle: 1.4 units of chain
  Egg* shortcutEgg = MakeEgg(Position() + tw::Vec2{0, 0.2f}, "world3");
  Step();
  ASSERT_EQ(squid->Eggs().size(), 1u);
  EXPECT_TRUE(profile->IsShortcutCollected("world3"));
  EXPECT_TRUE(squid->HasCollectedShortcutEgg());
  EXPECT_FALSE(squid->HasCollectedHeroineEgg());
  EXPECT_EQ(squid->EggsCollected(), 1);
  // It starts at the character and flows to the end of the chain.
  PlayerEgg* trailing = squid->Eggs()[0];
  EXPECT_EQ(trailing, shortcutEgg->PlayerEgg());
  EXPECT_NEAR(trailing->DistanceToPrevious(), -1.4f, 0.1f);  // one frame of its flow
  EXPECT_LT(tw::Vec2::Distance(trailing->transform().Position().xy(), Position()), 0.2f);
  StepSeconds(2.2f);
  EXPECT_NEAR(trailing->DistanceToPrevious(), 0.7f, 1e-3f);
  EXPECT_NEAR(Position().y - trailing->transform().Position().y, 2.1f, 0.02f);

  MakeEgg(Position() + tw::Vec2{0, 0.2f}, "Heroine_Test");
  Step(2);
  EXPECT_TRUE(profile->IsHeroineEggCollected("Heroine_Test"));
  EXPECT_TRUE(squid->HasCollectedHeroineEgg());
  EXPECT_EQ(squid->EggsCollected(), 2);
}

}  // namespace
}  // namespace tidewell::testing
