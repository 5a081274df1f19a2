// The six enemies built from their templates: wake-ups, chases, pushes and their ends, each also
// inside a mirrored level.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "game/world/enemy_bomb.h"
#include "game/world/enemy_follower.h"
#include "game/world/enemy_relays.h"
#include "game/world/enemy_stakler.h"
#include "game/world/enemy_stalk_up.h"
#include "game/world/enemy_whirler.h"
#include "tests/game/hazards/hazard_scene.h"

namespace tidewell::testing {
namespace {

// Drives enemies through the scene's frames: a template copy is made, the player is put within
// reach, two frames let physics report the contact, and then state, speed or position is read. The
// parameter decides whether the parent level has an x scale of -1, so the TEST_P cases run twice
// with the same expectations in world space. Cases that don't depend on the level's side use
// HazardScene and run once.
class EnemyTest : public HazardScene, public ::testing::WithParamInterface<bool> {
 protected:
  bool Mirrored() const { return GetParam(); }
};

TEST_P(EnemyTest, BombWokenByAStillPlayerFliesStraightAtWhereItWas) {
  tw::GameObject* level = Holder({0, 0}, Mirrored());
  EnemyBomb* bomb = Make("Prefabs/Enemies/Enemy_Bomb", level, {1, 0})->GetComponent<EnemyBomb>();
  PlaceSquid({-0.5f, 1.2f});  // the bomb sits at world x -1 when mirrored, +1 otherwise
  const tw::Vec2 start = bomb->transform().Position().xy();
  // Taken from world positions before any frame runs. Mirrored, the bomb starts at (-1, 0), the
  // offset is (0.5, 1.2) and the aim about (0.38, 0.92); plain, the offset is (-1.5, 1.2). An aim
  // worked out in the level's own axes would get the sign of x wrong in the mirrored run.
  const tw::Vec2 aim = (tw::Vec2{-0.5f, 1.2f} - start).Normalized();
  Step(2);
  ASSERT_EQ(bomb->GetState(), EnemyBomb::State::Triggered);
  StepSeconds(0.5f);
  const tw::Vec2 moved = (bomb->transform().Position().xy() - start).Normalized();
  EXPECT_NEAR(moved.x, aim.x, 1e-3f);
  EXPECT_NEAR(moved.y, aim.y, 1e-3f);
  EXPECT_GT(bomb->Speed(), 0);
}

TEST_P(EnemyTest, BombBlastIsWeakerFartherOutEndsAtZeroAndForgetsThePlayer) {
  tw::GameObject* level = Holder({0, 0}, Mirrored());
  EnemyBomb* bomb = Make("Prefabs/Enemies/Enemy_Bomb", level)->GetComponent<EnemyBomb>();
  const float r = bomb->BlastRadius();
  PlaceSquid({0, 0.5f * r});
  Step(2);
  ASSERT_EQ(bomb->GetState(), EnemyBomb::State::Triggered);
  // The woken bomb has already begun to fly, so it is put back to make the distance exactly half
  // the radius.
  bomb->transform().SetPosition(tw::Vec3{0, 0, 0});
  bomb->Explode();
  // Half the radius leaves a quarter of 10, which is 2.5; a linear falloff would leave 5.
  EXPECT_NEAR(bomb->BlastForce(), 10 * 0.25f, 1e-4f);
  EXPECT_FALSE(bomb->gameObject().FindChild("Collider")->GetComponent<tw::Collider>()->Enabled());
  StepSeconds(0.6f);
  // Compared exactly, so the force has to end at zero and not merely come close to it.
  EXPECT_EQ(bomb->BlastForce(), 0.0f);
  Step(1);
  EXPECT_EQ(bomb->RememberedSquid(), nullptr);
}

TEST_F(HazardScene, BombBlastReachesNoOneAtOrBeyondItsRadius) {
  EnemyBomb* bomb = Make("Prefabs/Enemies/Enemy_Bomb", root)->GetComponent<EnemyBomb>();
  PlaceSquid({0, 1.0f});
  Step(2);
  // The player wakes the bomb from nearer by and only then moves to the rim. The bomb therefore
  // knows the player when it explodes, and the zero force comes from the distance alone.
  PlaceSquid({0, bomb->BlastRadius()});
  bomb->transform().SetPosition(tw::Vec3{0, 0, 0});
  bomb->Explode();
  EXPECT_EQ(bomb->BlastForce(), 0.0f);
  Step(1);
  EXPECT_EQ(bomb->RememberedSquid(), nullptr);
}

TEST_F(HazardScene, BombOnTopOfThePlayerPushesWithNoDirectionRatherThanNaN) {
  EnemyBomb* bomb = Make("Prefabs/Enemies/Enemy_Bomb", root)->GetComponent<EnemyBomb>();
  PlaceSquid({0, 0.5f});
  Step(2);
  // With both at the origin the offset has length zero, and dividing by that length would give
  // NaN, which would then spread into the player's position. Three frames give the push time to
  // reach the body.
  PlaceSquid({0, 0});
  bomb->transform().SetPosition(tw::Vec3{0, 0, 0});
  bomb->Explode();
  Step(3);
  const tw::Vec3 p = squidObject->transform().Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_P(EnemyTest, FollowerRisesInWorldAxesAndStepsSidewaysNoFurtherThanThePlayer) {
  tw::GameObject* level = Holder({0, 0}, Mirrored());
  EnemyFollower* f = Make("Prefabs/Enemies/Enemy_Follower", level)->GetComponent<EnemyFollower>();
  PlaceSquid({0.05f, 1.0f});
  Step(2);
  ASSERT_NE(f->RememberedSquid(), nullptr);
  EXPECT_NEAR(f->Velocity().y, 0.3f * squid->CurrentBaseSpeed(), 1e-4f);
  f->MoveOnX();
  // The sideways speed is the smaller of the gap and 0.2 of the player's base speed. At a base
  // speed of 4 the cap is 0.8, so a gap of 0.05 is used as it is, and the gap of 1.2 below is cut
  // to 0.8.
  EXPECT_NEAR(f->Velocity().x, 0.05f, 1e-4f);
  // Placed relative to the follower's present x, so the gap is 1.2 wherever it has drifted.
  PlaceSquid({f->transform().Position().x + 1.2f, 1.0f});
  f->MoveOnX();
  EXPECT_NEAR(f->Velocity().x, 0.2f * squid->CurrentBaseSpeed(), 1e-4f);
  const float x0 = f->transform().Position().x;
  StepSeconds(0.5f);
  EXPECT_GT(f->transform().Position().x, x0);  // towards the player on the world's x, mirrored or not
  // Far from the player the sideways part drops to zero while the rise goes on, so the two axes
  // must be handled separately.
  PlaceSquid({3.0f, 30.0f});
  Step(2);
  EXPECT_EQ(f->Velocity().x, 0.0f);
  EXPECT_GT(f->Velocity().y, 0.0f);
}

TEST_F(HazardScene, StalkerChasesWhateverWokeItAndStopsWhenItIsGone) {
  EnemyStakler* s = Make("Prefabs/Enemies/Enemy_Tadpole", root)->GetComponent<EnemyStakler>();
  rt.BeginBatch();
  tw::GameObject* prey = tw::GameObject::Create("Drifter", root);
  prey->transform().SetPosition(tw::Vec3{0.5f, 0, 0});
  prey->AddComponent<tw::Rigidbody>();
  prey->AddComponent<tw::CircleCollider>()->SetRadius(0.1f);
  rt.EndBatch();
  // The real player is kept far off, so only the drifter can have woken the stalker.
  PlaceSquid({-20, 0});
  Step(2);
  ASSERT_EQ(s->Prey(), prey);
  prey->transform().SetPosition(tw::Vec3{3, 0, 0});
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(s->Speed(), s->MaxSpeed());
  EXPECT_GT(s->transform().Position().x, 0.3f);
  tw::GameObject::Destroy(prey);
  // One frame lets the stalker notice the loss. The position is read after it, so the ten frames
  // that follow must add no movement at all.
  Step(1);
  const tw::Vec3 at = s->transform().Position();
  Step(10);
  EXPECT_EQ(s->Prey(), nullptr);
  EXPECT_EQ(s->transform().Position().x, at.x);
}

TEST_P(EnemyTest, StalkUpRisesStraightUpAndVanishesAtALine) {
  tw::GameObject* level = Holder({0, 0}, Mirrored());
  level->SetActive(false);  // its set-up waits, as under a switched-off spawner
  tw::GameObject* obj = Make("Prefabs/Enemies/Enemy_StalkUp", level, {1, 0});
  obj->transform().SetLocalAngle(30);
  EnemyStalkUp* s = obj->GetComponent<EnemyStalkUp>();
  level->SetActive(true);
  Step(1);
  // The set-up runs when the level is switched on, after the 30 degrees were given, and it must
  // level the enemy or the rise would be slanted.
  EXPECT_EQ(obj->transform().LocalAngle(), 0.0f);
  rt.BeginBatch();
  tw::GameObject* line = tw::GameObject::Create("Line", root);
  line->SetTag("Line");
  line->transform().SetPosition(tw::Vec3{0, 6, 0});
  line->AddComponent<tw::BoxCollider>()->SetSize({20, 0.16f});
  rt.EndBatch();
  const float x = obj->transform().Position().x;
  PlaceSquid({x, 2.0f});
  StepSeconds(0.6f);  // the wake clip's event starts the rise
  ASSERT_TRUE(s->Woken());
  EXPECT_GT(s->Speed(), 0);
  // Once woken, the rise needs no player: with it gone the enemy must still keep its x and climb
  // to the line.
  PlaceSquid({-20, 0});
  StepSeconds(1.5f);
  EXPECT_FALSE(obj->ActiveSelf());
  EXPECT_NEAR(obj->transform().Position().x, x, 1e-4f);
  // The line's lower edge is at 5.92. A height above 4.5 shows that the enemy vanished up there
  // and not early in its rise.
  EXPECT_GT(obj->transform().Position().y, 4.5f);
}

TEST_F(HazardScene, WhirlerPullsHardestNearItsCentreAndNotAtItsRimOrCentre) {
  struct Case {
    float d, radius, base, pull;
  };
  // The pulls fit 0.3 * base * (1 - d / radius): 1.2 at distance 0, 0.6 halfway and nothing from
  // the rim outwards. Pull gives a strength only, with no direction.
  for (const Case& c : {Case{0.5f, 1, 4, 0.6f}, Case{0.0f, 1, 4, 1.2f}, Case{1.0f, 1, 4, 0.0f},
                        Case{2.0f, 1, 4, 0.0f}, Case{std::nextafter(1.0f, 0.0f), 1, 4, 0.0f}})
    EXPECT_NEAR(EnemyWhirler::Pull(c.d, c.radius, c.base), c.pull, 1e-5f) << c.d;
  EnemyWhirler* w = Make("Prefabs/Enemies/Enemy_Whirler", root)->GetComponent<EnemyWhirler>();
  // At the exact centre there is no direction to pull in, so what is checked is that the player's
  // position stays finite.
  PlaceSquid({0, 0});
  Step(3);
  ASSERT_NE(w->RememberedSquid(), nullptr);
  const tw::Vec3 p = squidObject->transform().Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(HazardScene, EnemyRelaysAnswerTheEventsOfTheirClips) {
  EnemyBomb* bomb = Make("Prefabs/Enemies/Enemy_Bomb", root)->GetComponent<EnemyBomb>();
  PlaceSquid({0, 1.0f});
  Step(2);
  ASSERT_EQ(bomb->GetState(), EnemyBomb::State::Triggered);
  // Explode is not called by hand here; the state may change only through the event in the clip.
  StepSeconds(2.2f);  // the follow clip's explode event
  EXPECT_EQ(bomb->GetState(), EnemyBomb::State::Exploded);
  StepSeconds(1.0f);  // and its end
  // The bomb is switched off and not destroyed, so the pointer stays valid and a spawner can use
  // the copy again.
  EXPECT_FALSE(bomb->gameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(PlainAndMirrored, EnemyTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           // The name becomes the suffix of each test, so it has to be unique and
                           // made of letters, digits or underscores.
                           return p.param ? "Mirrored" : "Plain";
                         });

}  // namespace
}  // namespace tidewell::testing
