// Swimming: speed from the level, heading, one-frame pushes, the sides of the field, and the flight
// above the surface with its apex and its re-entry at the same screen place.
#include "engine/render/camera.h"
#include "tests/game/player/squid_test_scene.h"

namespace tidewell::testing {
namespace {

using SquidMovement = SquidScene;

TEST_F(SquidMovement, BaseSpeedRisesWithTheLevelUpToMaxSpeed) {
  // Linear rise from 4 at level 0 to 8 from level 100; the pre-game levels enter it unchanged.
  struct Case {
    int level;
    float speed;
  } cases[] = {{0, 4}, {25, 5}, {50, 6}, {99, 7.96f}, {-2, 3.92f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    game.level = c.level;
    Place({0, 0});
    Swim(0.1f);
    EXPECT_NEAR(squid->CurrentBaseSpeed(), c.speed, 1e-4f);
    EXPECT_NEAR(squid->Velocity().y, c.speed, 1e-4f);
    EXPECT_NEAR(Position().y, c.speed * 0.1f, 1e-3f);
  }
}

TEST_F(SquidMovement, FromSpeedUpLevelsOnTheBaseSpeedIsMaxSpeed) {
  tw::GameObject::Destroy(squidObject);
  nlohmann::json fields = TestSquidFields();
  fields["speedUpLevels"] = 40;
  MakeSquid(fields);
  for (int level : {40, 41, 99}) {
    SCOPED_TRACE(level);
    game.level = level;
    Place({0, 0});
    Swim(0.1f);
    EXPECT_FLOAT_EQ(squid->CurrentBaseSpeed(), 8);
    EXPECT_FLOAT_EQ(squid->NormalizedSpeedUp(), 1);
  }
}

TEST_F(SquidMovement, SwimsAlongItsHeading) {
  Place({0, 0}, 90);  // pointing left
  Swim(0.25f);
  EXPECT_NEAR(squid->Velocity().x, -4, 1e-4f);
  EXPECT_NEAR(squid->Velocity().y, 0, 1e-4f);
  EXPECT_NEAR(Position().x, -1, 1e-3f);
}

TEST_F(SquidMovement, APushActsForOneFrameOnly) {
  Place({0, 0});
  Swim(0.1f);
  squid->AddToMovement({3, 0, 0});
  squid->AddToMovement({1, 0, 0});
  Step();
  EXPECT_NEAR(squid->Velocity().x, 4, 1e-4f);
  Step();
  EXPECT_NEAR(squid->Velocity().x, 0, 1e-4f);
}

TEST_F(SquidMovement, NothingMovesUntilTheMoveStarts) {
  Place({0.5f, 1});
  Step(10);
  EXPECT_EQ(Position(), (tw::Vec2{0.5f, 1}));
  EXPECT_FALSE(squid->IsMoving());
}

TEST_F(SquidMovement, LeavingTheFieldSidewaysEndsTheRun) {
  Place({2.4f, 0}, 280);  // heading right
  Swim(0.5f);
  EXPECT_EQ(game.Count("edgeDeath"), 1);
  EXPECT_FALSE(squid->IsMoving());
  // Hidden and out of the way: no further contacts.
  const float x = Position().x;
  Step(30);
  EXPECT_EQ(Position().x, x);
  EXPECT_FLOAT_EQ(squidObject->transform().Position().z, 50);
}

class SquidSurface : public SquidScene {
 protected:
  tw::GameObject* camera = nullptr;

  void SetUp() override {
    SquidScene::SetUp();
    camera = tw::GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<tw::Camera>();
    camera->transform().SetPosition(tw::Vec3{0, 2, -10});
    game.camera = camera;
  }

  /// Breaks the last line (level 99) and starts the flight above the surface.
  void BreakThroughTheSurface() {
    game.level = 99;
    MakeLine(1, -1, 1);
    Place({0.3f, 0.5f}, 350);
    Swim(0.2f);
    ASSERT_EQ(game.breaks.size(), 1u);
    ASSERT_EQ(game.level, 100);
  }
};

TEST_F(SquidSurface, FliesUpFallsBackAndDivesInAtTheSameScreenPlace) {
  BreakThroughTheSurface();
  EXPECT_FLOAT_EQ(squid->LastLineBrokenY(), 1);
  float topY = Position().y;
  float apexY = 0;
  tw::Vec3 screenBefore;
  int frames = 0;
  while (game.Count("reenter") == 0 && frames++ < 600) {
    screenBefore = tw::Camera::Main()->WorldToScreenPoint(squidObject->transform().Position());
    Step();
    topY = std::max(topY, Position().y);
    if (game.Count("apex") == 1 && apexY == 0) {
      apexY = Position().y;
      EXPECT_LT(squid->Velocity().y, 0);  // reported on the first frame of the fall
    }
    // The heading follows the velocity while it flies.
    const tw::Vec2 up = squidObject->transform().Up();
    const tw::Vec2 v = squid->Velocity().xy().Normalized();
    if (game.Count("reenter") == 0) {
      EXPECT_NEAR(up.x, v.x, 1e-3f);
      EXPECT_NEAR(up.y, v.y, 1e-3f);
    }
  }
  ASSERT_EQ(game.Count("apex"), 1);
  ASSERT_EQ(game.Count("reenter"), 1);
  EXPECT_GT(topY, 2.5f);  // a real flight: about 7.9 units per second against a gravity of 10
  EXPECT_NEAR(apexY, topY, 0.01f);

  // Re-entry happened when the lowest point fell to the line; the camera moved 5 units down
  // meanwhile, and the character is placed at the same screen point where it fell back.
  const tw::Vec3 remembered = squid->ScreenPoint();
  EXPECT_NEAR(remembered.x, screenBefore.x, 2.0f);
  EXPECT_NEAR(remembered.y, screenBefore.y, 20.0f);
  // Diving in, heading up again.
  EXPECT_GT(squid->Velocity().y, 0);
  EXPECT_EQ(game.level, -2);
}

TEST_F(SquidSurface, ReentryPlacesTheCharacterUnderTheRememberedScreenPoint) {
  BreakThroughTheSurface();
  game.cameraShiftOnReenter = {0, -5, 0};
  game.squid = nullptr;  // run the character's part of the sequence by hand, as Game would
  int frames = 0;
  while (game.Count("reenter") == 0 && frames++ < 600) Step();
  ASSERT_EQ(game.Count("reenter"), 1);
  const float angleBefore = squid->Angle();
  const float vyBefore = squid->Velocity().y;
  const tw::Vec3 remembered = squid->ScreenPoint();
  squid->OnSurfaceLevelReenter();

  const tw::Vec3 now = tw::Camera::Main()->WorldToScreenPoint(squidObject->transform().Position());
  EXPECT_NEAR(now.x, remembered.x, 1e-2f);
  EXPECT_NEAR(now.y, remembered.y, 1e-2f);
  EXPECT_NEAR(Position().y, squid->LastLineBrokenY() + Radius - 5, 0.2f);
  EXPECT_NEAR(std::fmod(squid->Angle() - angleBefore + 360, 360), 180, 1e-3f);
  EXPECT_FLOAT_EQ(squid->Velocity().y, -vyBefore);
  EXPECT_TRUE(squidObject->FindChild("Bubbles")->ActiveSelf());
}

TEST_F(SquidSurface, LinesAreIgnoredAndTheSidesBounceAboveTheSurface) {
  BreakThroughTheSurface();
  // The broken line under the character does not kill it on the way down.
  EXPECT_EQ(game.Count("lineHit"), 0);
  Place({2.6f, 3}, 0);
  // Flying to the right past the edge: the horizontal speed turns back once.
  const float vx = squid->Velocity().x;
  ASSERT_GT(vx, 0);
  Step();
  EXPECT_LT(squid->Velocity().x, 0);
  Step();
  EXPECT_LT(squid->Velocity().x, 0);  // still outside, but heading inwards: no second flip
  EXPECT_EQ(game.Count("edgeDeath"), 0);
  EXPECT_TRUE(squid->IsMoving());
}

}  // namespace
}  // namespace tidewell::testing
