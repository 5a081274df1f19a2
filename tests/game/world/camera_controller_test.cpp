// The game camera: design sizes by screen shape, the zoom table, follow limits, shake, apex turn.
#include <cmath>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "game/world/camera_culler.h"
#include "tests/game/world/world_fixture.h"

namespace tidewell::testing {
namespace {

TEST(CameraRules, ZoomTableByLevel) {
  // Both ends of the twenty-level bands are listed, so a limit that is off by one shows: 19 still
  // gives 0.2 and 20 already gives 0.34. Levels below 0 give 0, which means the smallest view, and
  // 100 keeps the fraction of the band before it.
  const std::pair<int, float> cases[] = {{-2, 0},     {-1, 0},     {0, 0.2f},   {19, 0.2f},  {20, 0.34f},
                                         {39, 0.34f}, {40, 0.48f}, {59, 0.48f}, {60, 0.62f}, {79, 0.62f},
                                         {80, 0.74f}, {99, 0.74f}, {100, 0.74f}};
  for (auto [level, fraction] : cases)
    EXPECT_FLOAT_EQ(CameraController::ZoomFraction(level), fraction) << level;
}

// The two metrics are averaged before they are compared, and both limits are inclusive. 430 and
// 450 average 440, which is still accepted for 400, while 440 and 441 average 440.5 and the
// engine's 400 comes back. At the low end 350 and 368 average 359, just under the limit of 360.
TEST(CameraRules, DisplayMetricsAreUsedOnlyWithinTenPercentOfTheEngineValue) {
  EXPECT_FLOAT_EQ(CameraController::ChooseDpi(400, std::nullopt), 400);
  EXPECT_FLOAT_EQ(CameraController::ChooseDpi(400, tw::Vec2{430, 450}), 440);  // exactly 1.1 x
  EXPECT_FLOAT_EQ(CameraController::ChooseDpi(400, tw::Vec2{440, 441}), 400);  // just above
  EXPECT_FLOAT_EQ(CameraController::ChooseDpi(400, tw::Vec2{360, 360}), 360);  // exactly 0.9 x
  EXPECT_FLOAT_EQ(CameraController::ChooseDpi(400, tw::Vec2{350, 368}), 400);  // just below
}

// The arguments are the wanted centre, half the view's width and half the field's width. With a
// half view of 2 in a half field of 4.5 the centre may move 2.5 either way, so 4 is cut to 2.5 and
// -9 to -2.5.
TEST(CameraRules, ViewStaysInsideThePlayfield) {
  EXPECT_FLOAT_EQ(CameraController::ClampToPlayfield(0.5f, 2, 4.5f), 0.5f);
  EXPECT_FLOAT_EQ(CameraController::ClampToPlayfield(4, 2, 4.5f), 2.5f);
  EXPECT_FLOAT_EQ(CameraController::ClampToPlayfield(-9, 2, 4.5f), -2.5f);
  // A view wider than the field: both edges are out; the right one wins.
  EXPECT_FLOAT_EQ(CameraController::ClampToPlayfield(0, 5, 4.5f), -0.5f);
}

class CameraControllerTest : public CameraFixture {};

TEST_F(CameraControllerTest, DesignSizesAndZoomRangeFollowTheScreenShape) {
  struct Case {
    int w, h;
    // Both factors grow as the screen gets narrower than 9:16. For 540x1080 the aspect is 0.5, so
    // the maximum is 0.5625 / 0.5 = 1.125 and the minimum is half of that. On the wide 768x1024
    // screen the maximum drops to 0.75, but the minimum stays at 0.5 instead of following it to
    // 0.375.
    float minFactor, maxFactor;  // of the editor's orthographic size
  } cases[] = {{540, 960, 0.5f, 1.0f},
               {540, 1080, 0.5625f, 1.125f},
               {1080, 2340, 0.609375f, 1.21875f},
               {768, 1024, 0.5f, 0.75f}};
  for (const Case& c : cases) {
    rt.DestroyAll();
    MakeCamera(c.w, c.h);
    const float s = 8;  // the rig's editor value
    const float a = static_cast<float>(c.w) / static_cast<float>(c.h);
    EXPECT_FLOAT_EQ(cam->DesignSize().x, 2 * s * 0.5625f) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(cam->DesignSize().y, 2 * s);
    EXPECT_FLOAT_EQ(cam->AspectAdjustedDesignSize().x, 2 * s * 0.5625f);
    // The adjusted height keeps the design width visible at the real aspect: with a width of 9 and
    // an aspect of 0.75 it is 12, not 16.
    EXPECT_NEAR(cam->AspectAdjustedDesignSize().y, 2 * s * 0.5625f / a, 1e-4);
    EXPECT_NEAR(cam->OrthoSize().min, c.minFactor * s, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(cam->OrthoSize().max, c.maxFactor * s, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(cam->camera()->OrthographicSize(), cam->OrthoSize().min, 1e-5);
  }
}

TEST_F(CameraControllerTest, WantedSizesOnAPortraitScreen) {
  MakeCamera();
  const float s = 8;
  // Each factor is the minimum plus the zoom table's fraction of the range. The range here runs
  // from 0.5 to 1.0, so level 20 gives 0.5 + 0.34 * 0.5 = 0.67, or a size of 5.36. Negative levels
  // stay at the minimum.
  const std::pair<int, float> cases[] = {{-2, 0.5f},  {-1, 0.5f},  {0, 0.6f},   {19, 0.6f},  {20, 0.67f},
                                         {40, 0.74f}, {60, 0.81f}, {80, 0.87f}, {99, 0.87f}, {100, 0.87f}};
  for (auto [level, factor] : cases)
    EXPECT_NEAR(cam->WantedOrthographicSize(level), factor * s, 1e-4) << level;
  EXPECT_FLOAT_EQ(cam->TutorialOrthgraphicSize(), 0.5f * s);
  EXPECT_NEAR(cam->GetCurrentZoom(), 0.5f, 1e-5);
}

TEST_F(CameraControllerTest, ZoomStepsOutOnceAtAWorldStart) {
  MakeCamera();
  run.level = 19;
  // The zoom has to come to rest at level 19 first, otherwise the movement measured after the
  // change to 20 could be left over from the opening zoom.
  Step(200);
  const float at19 = cam->camera()->OrthographicSize();
  EXPECT_NEAR(at19, cam->WantedOrthographicSize(19), 1e-4);
  run.level = 20;
  Step(2);  // seen after this frame's updates, stepped from the next
  const float moving = cam->camera()->OrthographicSize();
  EXPECT_GT(moving, at19);
  EXPECT_LT(moving, cam->WantedOrthographicSize(20));
  Step(200);
  EXPECT_NEAR(cam->camera()->OrthographicSize(), cam->WantedOrthographicSize(20), 1e-4);
  // Level 21 lies in the same band as 20, so the size must not move at all, hence the tighter
  // tolerance. The cached level still advances, which shows that the change was noticed.
  run.level = 21;
  Step(3);
  EXPECT_NEAR(cam->camera()->OrthographicSize(), cam->WantedOrthographicSize(20), 1e-6);
  EXPECT_EQ(cam->CachedLevel(), 21);
}

TEST_F(CameraControllerTest, FollowsThePlayerWithinThePlayfieldEdges) {
  MakeCamera();
  run.level = 0;
  Step(200);
  // At x 40 the player is far outside the field, so the view's right edge must stop at half the
  // design width, 4.5 here. The y axis has no such limit in this check and follows with the
  // offset.
  player->transform().SetPosition(tw::Vec3{40, 12, 0});
  Step();
  const tw::WorldRect view = cam->camera()->ViewRect();
  EXPECT_NEAR(view.xMax, cam->AspectAdjustedDesignSize().x * 0.5f, 1e-4);
  EXPECT_NEAR(rig->transform().Position().y, 12 + cam->OffsetY(), 1e-4);
  cam->StopFollowOnX();
  // A camera that still followed on x would now swing to the left edge. The unchanged right edge
  // shows that x is held, and y goes on following.
  player->transform().SetPosition(tw::Vec3{-40, 14, 0});
  Step();
  EXPECT_NEAR(cam->camera()->ViewRect().xMax, cam->AspectAdjustedDesignSize().x * 0.5f, 1e-4);
  EXPECT_FALSE(cam->FollowsOnX());
}

TEST_F(CameraControllerTest, GameMoveTweensTheOffsetsFromWhereTheCameraIs) {
  MakeCamera();
  Step();
  cam->Reset();
  EXPECT_FLOAT_EQ(rig->transform().Position().z, -10);
  // The offset is camera height minus player height. Starting the tween from that present
  // distance, 7.5, keeps the picture from jumping when the move begins.
  player->transform().SetPosition(tw::Vec3{0, -7, 0});
  cam->TweenSquidToTutorialPosition(true);
  EXPECT_FLOAT_EQ(cam->OffsetX(), 1.2f);    // the rig's room for the buttons, at once
  EXPECT_NEAR(cam->OffsetY(), 7.5f, 1e-4);  // starts from the present distance
  Step(70);
  EXPECT_NEAR(cam->OffsetY(), 0.5f, 1e-4);
  cam->TweenSquidToGamePosition();
  // 19 frames are about 0.32 s, just past the sideways move but early in the upward one. With the
  // next 170 frames the total is 3.15 s, past the end of both.
  Step(19);
  EXPECT_NEAR(cam->OffsetX(), 0, 1e-4);  // sideways in 0.3 s
  EXPECT_LT(cam->OffsetY(), 3.4f);
  Step(170);
  EXPECT_NEAR(cam->OffsetY(), 3.4f, 1e-4);  // up to the rig's play offset in 3 s
}

TEST_F(CameraControllerTest, ShakeStartsLaterInTheClipTheWeakerItIs) {
  MakeCamera();
  auto* shake = rig->FindChild("Main Camera")->GetComponent<tw::Animator>();
  ASSERT_NE(shake, nullptr);
  // The powers that start nothing are tried first, while the animator has not yet entered the
  // shake state; after a real shake the state name would prove nothing.
  for (float none : {0.0f, -0.5f}) {
    cam->StartScreenshake(none);
    EXPECT_FALSE(shake->CurrentState(0).IsName("game_camera_shake")) << none;
  }
  // The start is 1 minus the power, held between 0.001 and 0.999. Power 0.4 starts at 0.6, power 3
  // would give -2 and is held at 0.001, and 0.0005 would give 0.9995 and is held at 0.999.
  const std::pair<float, float> cases[] = {{0.4f, 0.6f}, {1.0f, 0.001f}, {3.0f, 0.001f}, {0.0005f, 0.999f}};
  for (auto [power, start] : cases) {
    cam->StartScreenshake(power);
    const tw::AnimatorStateInfo info = shake->CurrentState(0);
    EXPECT_TRUE(info.IsName("game_camera_shake")) << power;
    EXPECT_NEAR(info.normalizedTime, start, 1e-5) << power;
  }
  Step(120);  // the shake ends still, where it started
  EXPECT_FALSE(shake->CurrentState(0).IsName("game_camera_shake"));
  EXPECT_NEAR(shake->transform().LocalPosition().x, 0, 1e-4);
  EXPECT_NEAR(shake->transform().LocalPosition().y, 0, 1e-4);
}

TEST_F(CameraControllerTest, ApexTurnsTheViewAndZoomsInThenReentryUndoesTheTurnNearTheOrigin) {
  MakeCamera();
  run.level = 100;
  player->transform().SetPosition(tw::Vec3{1.5f, 500, 0});
  Step(200);
  // Level 100 wants a size well above the minimum. Without this margin the later check for the
  // minimum could pass although no zoom took place.
  ASSERT_GT(cam->camera()->OrthographicSize(), cam->OrthoSize().min + 1);
  cam->ZoomInAfterApex();
  Step(80);  // 1.2 s and a bit
  EXPECT_NEAR(rig->transform().LocalAngle(), 180, 1e-3);
  EXPECT_NEAR(cam->camera()->OrthographicSize(), cam->OrthoSize().min, 1e-4);
  EXPECT_NEAR(cam->OffsetY(), 0, 1e-4);
  // The position is read before re-entry because the call overwrites it. Dropping the half turn
  // goes together with negating x, while y returns to 0 from around 500.
  const float x = rig->transform().Position().x;
  cam->OnSurfaceLevelReenter();
  const tw::Vec3 p = rig->transform().Position();
  EXPECT_FLOAT_EQ(p.x, -x);
  EXPECT_FLOAT_EQ(p.y, 0);
  EXPECT_FLOAT_EQ(p.z, -1);
  EXPECT_FLOAT_EQ(rig->transform().LocalAngle(), 0);
  Step();
  EXPECT_FLOAT_EQ(rig->transform().LocalAngle(), 0);  // the turn does not come back
}

TEST_F(CameraControllerTest, ParticlesFollowTheCameraSpeedAndStayFiniteOnAPausedClock) {
  MakeCamera();
  auto* dark = rig->FindChild("Dark")->GetComponent<tw::ParticleSystem>();
  ASSERT_NE(dark, nullptr);
  // This first frame lets the camera settle on the player, so the next one measures a movement of
  // exactly one unit.
  Step();
  player->transform().Translate(tw::Vec3{0, 1, 0});
  Step();
  const float expected = 60.0f * -0.35f;  // one unit in a 1/60 s frame, times the rig's factor
  EXPECT_NEAR(cam->ParticleVelocityY(), expected, 1e-2);
  EXPECT_NEAR(dark->velocityOverLifetime.y, expected, 1e-2);
  // A stopped clock gives a frame of zero length, over which no speed can be computed. The last
  // value, about -21, has to stay instead of an infinite or undefined one reaching the particles.
  tw::Clock("Game").SetLocalTimeScale(0);
  player->transform().Translate(tw::Vec3{0, 1, 0});
  Step();
  EXPECT_TRUE(std::isfinite(cam->ParticleVelocityY()));
  EXPECT_NEAR(cam->ParticleVelocityY(), expected, 1e-2);
  cam->OnGameOver();
  EXPECT_FLOAT_EQ(dark->velocityOverLifetime.y, 0);
}

TEST_F(CameraControllerTest, DpiFallsBackToTheEngineValueWithoutDisplayMetrics) {
  tw::Screen::SetDpi(320);
  tw::Screen::SetDisplayMetricsDpi(std::nullopt);
  MakeCamera();
  EXPECT_FLOAT_EQ(cam->Dpi(), 320);
  rt.DestroyAll();
  tw::Screen::SetDisplayMetricsDpi(tw::Vec2{330, 340});
  MakeCamera();
  // The average of 330 and 340 is 335, which lies inside the accepted 288 to 352 around the
  // engine's 320.
  EXPECT_FLOAT_EQ(cam->Dpi(), 335);
  tw::Screen::SetDisplayMetricsDpi(std::nullopt);
}

TEST_F(CameraControllerTest, ClearColourIsTheCurrentWorldsDeepColour) {
  MakeWorldManager();
  MakeCamera();
  Step();
  WorldManager* wm = WorldManager::Instance();
  EXPECT_EQ(cam->camera()->BackgroundColor(), wm->World(1).darkColor);
  // Level 40 belongs to the third world, and the camera takes over the new colour during the next
  // frame.
  wm->UpdateCurrentWorld(40);
  Step();
  EXPECT_EQ(cam->camera()->BackgroundColor(), wm->World(3).darkColor);
}

TEST_F(CameraControllerTest, CullingSeesAViewHalfAgainAsLargeAndDrawingTheRealOne) {
  MakeCamera();
  tw::Camera* c = cam->camera();
  const float size = c->OrthographicSize();
  // The two callbacks work as a pair: the first enlarges the size, 4 to 6 for example, and the
  // second must put the old size back before drawing, or the picture itself would be zoomed out.
  c->onPreCull.Invoke(*c);
  EXPECT_FLOAT_EQ(c->OrthographicSize(), size * 1.5f);
  c->onPreRender.Invoke(*c);
  EXPECT_FLOAT_EQ(c->OrthographicSize(), size);
}

}  // namespace
}  // namespace tidewell::testing
