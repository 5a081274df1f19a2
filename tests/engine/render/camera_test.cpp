// Camera conversions: round trips at several screen shapes, sizes and angles; the view rectangle;
// which camera is the main one.
#include <cmath>

#include "engine/render/render_texture.h"
#include "render_test_scene.h"

namespace {

using render_test::RenderScene;
using tw::Vec2;
using tw::Vec3;

using CameraTest = RenderScene;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  struct Case {
    int w, h;
    float size, angle;
    Vec2 at;
  };
  const Case cases[] = {
      {540, 960, 5, 0, {0, 0}},     {540, 960, 8.7f, 0, {1.5f, 120}}, {1080, 2340, 6, 33, {-2, 7}},
      {960, 540, 3, 180, {0, -40}}, {720, 1280, 10, -75, {4, 4}},     {1, 1, 1, 90, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " size " << c.size << " angle " << c.angle);
    tw::Screen::SetSize(c.w, c.h);
    tw::Camera* cam = MakeCamera(c.size, c.at, c.angle);
    for (Vec3 world :
         {Vec3{c.at.x, c.at.y, 0}, Vec3{c.at.x + 1.25f, c.at.y - 3, 5}, Vec3{c.at.x - 7, c.at.y + 2, -3}}) {
      Vec3 screen = cam->WorldToScreenPoint(world);
      ExpectNear(cam->ScreenToWorldPoint(screen), world);
      EXPECT_NEAR(screen.z, world.z + 10, 1e-4f);  // depth in front of the camera at z -10
    }
    // The camera's own position is the middle of the picture.
    ExpectNear(cam->WorldToScreenPoint({c.at.x, c.at.y, 0}), {c.w * 0.5f, c.h * 0.5f, 10}, 1e-2f);
    tw::GameObject::Destroy(&cam->gameObject());
    Frame();
  }
}

TEST_F(CameraTest, ScreenPointsCountFromTheLowerLeftCornerUp) {
  tw::Camera* cam = MakeCamera(5);  // 540 x 960: the view is 5.625 x 10 units
  ExpectNear(cam->WorldToScreenPoint({-2.8125f, -5, 0}), {0, 0, 10});
  ExpectNear(cam->WorldToScreenPoint({2.8125f, 5, 0}), {540, 960, 10});
  ExpectNear(cam->WorldToViewportPoint({0, 2.5f, 0}), {0.5f, 0.75f, 10});
  // The drawing map is the same picture with y counted down from the top.
  Vec2 px = cam->WorldToPixels().Apply({2.8125f, 5});
  EXPECT_NEAR(px.x, 540, 1e-3f);
  EXPECT_NEAR(px.y, 0, 1e-3f);
}

TEST_F(CameraTest, TurnedCameraTurnsTheViewAndItsCorners) {
  tw::Camera* cam = MakeCamera(5, {0, 10}, 180);  // upside down, as after the surface apex
  // A point above the camera shows below the middle of the screen.
  EXPECT_LT(cam->WorldToScreenPoint({0, 12, 0}).y, 480);
  Vec2 corners[4];
  cam->ViewCorners(corners);
  EXPECT_NEAR(corners[0].x, 2.8125f, 1e-3f);  // the picture's lower-left corner is the world's upper right
  EXPECT_NEAR(corners[0].y, 15, 1e-3f);
  tw::WorldRect r = cam->ViewRect();
  EXPECT_NEAR(r.xMin, -2.8125f, 1e-3f);
  EXPECT_NEAR(r.yMin, 5, 1e-3f);
  EXPECT_NEAR(r.Width(), 5.625f, 1e-3f);
  EXPECT_NEAR(r.Height(), 10, 1e-3f);

  cam->transform().SetLocalAngle(90);
  r = cam->ViewRect();
  EXPECT_NEAR(r.Width(), 10, 1e-3f);  // a quarter turn swaps the sides of the bounding rectangle
  EXPECT_NEAR(r.Height(), 5.625f, 1e-3f);
}

TEST_F(CameraTest, AspectFollowsThePictureUnlessSet) {
  tw::Camera* cam = MakeCamera(5);
  EXPECT_FLOAT_EQ(cam->Aspect(), 0.5625f);
  tw::Screen::SetSize(480, 960);
  EXPECT_FLOAT_EQ(cam->Aspect(), 0.5f);
  cam->SetAspect(1);
  EXPECT_FLOAT_EQ(cam->Aspect(), 1);
  EXPECT_NEAR(cam->ViewRect().Width(), 10, 1e-4f);
  cam->ResetAspect();
  tw::RenderTexture target(200, 100);
  cam->SetTargetTexture(&target);
  EXPECT_EQ(cam->PixelWidth(), 200);
  EXPECT_FLOAT_EQ(cam->Aspect(), 2);
  EXPECT_NEAR(cam->WorldToScreenPoint({10, 5, 0}).x, 200, 1e-3f);
  cam->SetTargetTexture(nullptr);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneElseTheFirstOnScreen) {
  EXPECT_EQ(tw::Camera::Main(), nullptr);
  tw::RenderTexture target(64, 64);
  auto* share = tw::GameObject::Create("Share")->AddComponent<tw::Camera>();
  share->SetTargetTexture(&target);
  EXPECT_EQ(tw::Camera::Main(), nullptr);  // a camera drawing into a texture is never the main one
  auto* plain = tw::GameObject::Create("Plain")->AddComponent<tw::Camera>();
  EXPECT_EQ(tw::Camera::Main(), plain);
  tw::Camera* tagged = MakeCamera();
  EXPECT_EQ(tw::Camera::Main(), tagged);
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(tw::Camera::Main(), plain);
  plain->SetEnabled(false);
  EXPECT_EQ(tw::Camera::Main(), nullptr);
  share->SetTargetTexture(nullptr);
}

}  // namespace
