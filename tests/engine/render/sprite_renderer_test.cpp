// Sprite quads: drawn bounds through scale, angle and mirroring; flips about the pivot; and drawing a
// camera into an off-screen target that reads back at its own size.
#include <cmath>

#include "engine/render/render_texture.h"
#include "render_test_scene.h"

namespace {

using render_test::RenderScene;
using tw::Vec2;

using SpriteRendererTest = RenderScene;

TEST_F(SpriteRendererTest, BoundsFollowScaleAngleAndMirroredParents) {
  // 40 x 20 pixels at 10 per unit: 4 x 2 units, pivot at the left edge's middle.
  auto tex = std::make_shared<tw::SpriteTexture>(tw::Image(40, 20, {255, 255, 255, 255}));
  tw::Sprite sprite("bar", tex, 10, {0, 0.5f});
  tw::GameObject* parent = tw::GameObject::Create("Parent");
  parent->transform().SetPosition(tw::Vec3{10, 0, 2});
  auto* r = MakeSprite("Bar", &sprite, {0, 0, 0});
  r->gameObject().SetParent(parent, false);

  struct Case {
    tw::Vec3 parentScale;
    float angle;
    float xMin, xMax, yMin, yMax;
  };
  const Case cases[] = {
      {{1, 1, 1}, 0, 10, 14, -1, 1},
      {{-1, 1, 1}, 0, 6, 10, -1, 1},  // a mirrored parent puts the bar on the other side of the pivot
      {{2, 0.5f, 1}, 0, 10, 18, -0.5f, 0.5f},
      {{1, 1, 1}, 90, 9, 11, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale x " << c.parentScale.x << " angle " << c.angle);
    parent->transform().SetLocalScale(c.parentScale);
    r->transform().SetLocalAngle(c.angle);
    tw::Bounds b = r->GetBounds();
    EXPECT_NEAR(b.Min().x, c.xMin, 1e-4f);
    EXPECT_NEAR(b.Max().x, c.xMax, 1e-4f);
    EXPECT_NEAR(b.Min().y, c.yMin, 1e-4f);
    EXPECT_NEAR(b.Max().y, c.yMax, 1e-4f);
    EXPECT_FLOAT_EQ(b.center.z, 2);
  }
  r->SetSprite(nullptr);
  EXPECT_TRUE(r->GetBounds().empty);
}

TEST_F(SpriteRendererTest, FlipsMirrorThePictureAboutThePivot) {
  auto tex = std::make_shared<tw::SpriteTexture>(tw::Image(40, 20, {255, 255, 255, 255}));
  tw::Sprite sprite("bar", tex, 10, {0, 0.5f});
  auto* r = MakeSprite("Bar", &sprite, {0, 0, 0});
  Vec2 c[4];
  r->flipX = true;
  ASSERT_TRUE(r->WorldCorners(c));
  EXPECT_NEAR(c[0].x, 0, 1e-5f);
  EXPECT_NEAR(c[2].x, -4, 1e-5f);
  EXPECT_NEAR(r->GetBounds().Min().x, -4, 1e-5f);
  r->flipX = false;
  r->flipY = true;
  ASSERT_TRUE(r->WorldCorners(c));
  EXPECT_NEAR(c[0].y, 1, 1e-5f);  // the lower-left corner of the picture is now on top
}

TEST_F(SpriteRendererTest, ColourAndAlphaReachTheVertices) {
  MakeCamera();
  auto* r = MakeSprite("S", MakeSprite(2, 2), {0, 0, 0});
  r->color = {1, 0.5f, 0, 0.25f};
  Frame();
  ASSERT_EQ(system.LastFrame().Vertices().size(), 4u);
  const tw::Vertex& v = system.LastFrame().Vertices()[0];
  EXPECT_EQ((tw::Rgba8{v.r, v.g, v.b, v.a}), (tw::Rgba8{255, 128, 0, 64}));
  r->color.a = 0;
  Frame();
  EXPECT_EQ(Stats().drawCalls, 0);  // fully transparent sprites are not submitted
}

TEST_F(SpriteRendererTest, ACameraDrawsIntoItsTargetAtTheTargetsSize) {
  MakeCamera();
  MakeSprite("S", MakeSprite(2, 2), {0, 0, 0});
  // As the share picture is made: 1024 high, as wide as the camera's shape makes it.
  tw::GameObject* g = tw::GameObject::Create("Share Camera");
  auto* cam = g->AddComponent<tw::Camera>();
  cam->SetAspect(0.5625f);
  cam->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1});
  tw::RenderTexture target(static_cast<int>(std::lround(0.5625f * 1024)), 1024);
  cam->SetTargetTexture(&target);
  cam->Render();
  EXPECT_EQ(Stats().drawCalls, 1);
  EXPECT_EQ(renderer->TargetWidth(), 540);  // back on the screen afterwards
  tw::Image picture;
  ASSERT_TRUE(target.ReadPixels(picture));
  EXPECT_EQ(picture.Width(), 576);
  EXPECT_EQ(picture.Height(), 1024);
  EXPECT_EQ(picture.At(0, 0),
            (tw::Rgba8{51, 102, 153, 255}));  // the null renderer's picture is the clear colour
  cam->SetTargetTexture(nullptr);
}

}  // namespace
