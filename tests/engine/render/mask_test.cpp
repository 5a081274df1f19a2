// Sprite masks: clipping convex quads against skewed masks on the CPU, and the hole of a tilted
// line that stays upright.
#include <cmath>

#include "engine/render/mask_clip.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_mask.h"
#include "render_test_scene.h"

namespace {

using render_test::RenderScene;
using tw::ClipPolygon;
using tw::Vec2;

ClipPolygon Rect(float w, float h) {
  ClipPolygon p;
  p.count = 4;
  const Vec2 c[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 4; ++i) p.v[i] = {c[i], {c[i].x / w, c[i].y / h}, tw::Color::White()};
  return p;
}

// A mask one unit wide and four tall, leaning by `skew` (x moves by skew * y), from x 1 at y -1.
void Leaning(float skew, Vec2 out[4], bool clockwise = false) {
  Vec2 ccw[4] = {{1 - skew, -1}, {2 - skew, -1}, {2 + 3 * skew, 3}, {1 + 3 * skew, 3}};
  for (int i = 0; i < 4; ++i) out[i] = clockwise ? ccw[3 - i] : ccw[i];
}

void ExpectUvFollowsPosition(const ClipPolygon& p, float w, float h) {
  for (int i = 0; i < p.count; ++i) {
    EXPECT_NEAR(p.v[i].uv.x, p.v[i].p.x / w, 1e-4f);
    EXPECT_NEAR(p.v[i].uv.y, p.v[i].p.y / h, 1e-4f);
  }
}

TEST(MaskClip, InsideAndOutsideOfASkewedMaskTileTheQuad) {
  for (float skew : {0.0f, 0.5f, -0.4f}) {
    for (bool clockwise : {false, true}) {
      SCOPED_TRACE(testing::Message() << "skew " << skew << (clockwise ? " clockwise" : ""));
      ClipPolygon quad = Rect(4, 2);
      Vec2 mask[4];
      Leaning(skew, mask, clockwise);
      ClipPolygon inside;
      ASSERT_TRUE(tw::ClipInside(quad, mask, 4, inside));
      EXPECT_NEAR(std::fabs(inside.Area()), 2, 1e-4f);  // one unit wide at every height of the quad
      ExpectUvFollowsPosition(inside, 4, 2);

      ClipPolygon pieces[4];
      int n = tw::ClipOutside(quad, mask, 4, pieces, 4);
      float area = 0;
      for (int i = 0; i < n; ++i) {
        area += std::fabs(pieces[i].Area());
        ExpectUvFollowsPosition(pieces[i], 4, 2);
      }
      EXPECT_NEAR(area, 6, 1e-4f);
      EXPECT_EQ(n, 2);  // the parts left and right of the hole
    }
  }
}

TEST(MaskClip, DisjointCoveringAndDegenerateMasks) {
  ClipPolygon quad = Rect(4, 2), out, pieces[4];
  const Vec2 far[4] = {{10, 10}, {11, 10}, {11, 11}, {10, 11}};
  EXPECT_FALSE(tw::ClipInside(quad, far, 4, out));
  ASSERT_EQ(tw::ClipOutside(quad, far, 4, pieces, 4), 1);
  EXPECT_NEAR(pieces[0].Area(), 8, 1e-4f);

  const Vec2 cover[4] = {{-1, -1}, {5, -1}, {5, 3}, {-1, 3}};
  ASSERT_TRUE(tw::ClipInside(quad, cover, 4, out));
  EXPECT_NEAR(out.Area(), 8, 1e-4f);
  EXPECT_EQ(tw::ClipOutside(quad, cover, 4, pieces, 4), 0);

  const Vec2 flat[4] = {{0, 1}, {4, 1}, {4, 1}, {0, 1}};
  EXPECT_FALSE(tw::ClipInside(quad, flat, 4, out));
  EXPECT_EQ(tw::ClipOutside(quad, flat, 4, pieces, 4), 1);  // a mask without area hides nothing
}

class MaskScene : public RenderScene {
 protected:
  // Area in pixels of what the last frame drew.
  float DrawnArea() const {
    const tw::DrawList& list = system.LastFrame();
    float area = 0;
    for (const tw::DrawCommand& c : list.Commands()) {
      for (int i = 0; i < c.indexCount; i += 3) {
        const tw::Vertex* v = list.Vertices().data() + c.firstVertex;
        const int* idx = list.Indices().data() + c.firstIndex + i;
        Vec2 a{v[idx[0]].x, v[idx[0]].y}, b{v[idx[1]].x, v[idx[1]].y}, d{v[idx[2]].x, v[idx[2]].y};
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
      }
    }
    return area;
  }
};

TEST_F(MaskScene, TheHoleOfATiltedLineStaysUpright) {
  MakeCamera(5);
  const tw::Sprite* unit = MakeSprite(1, 1);
  for (float angle : {0.0f, 12.0f, -25.0f, 335.0f}) {
    SCOPED_TRACE(testing::Message() << "angle " << angle);
    tw::GameObject* line = tw::GameObject::Create("Line");
    line->transform().SetLocalAngle(angle);
    tw::GameObject* maskObj = tw::GameObject::Create("Mask", line);
    maskObj->transform().SetLocalScale({0.8f, 1.6f, 1});
    auto* mask = maskObj->AddComponent<tw::SpriteMask>();
    mask->SetSprite(unit);
    // The lean a tilted line gives its masks: tan(angle) x (y scale / x scale).
    mask->SetHorizontalSkew(std::tan(angle * tw::Deg2Rad) * (1.6f / 0.8f));
    Vec2 c[4];
    ASSERT_TRUE(mask->WorldCorners(c));
    EXPECT_NEAR(c[0].x, c[1].x, 1e-4f);  // left side vertical in the world
    EXPECT_NEAR(c[3].x, c[2].x, 1e-4f);  // right side too
    // Its lower edge runs along the line and keeps the hole's width there.
    EXPECT_NEAR(Vec2::Distance(c[0], c[3]), 0.8f, 1e-4f);
    EXPECT_NEAR(c[3].x - c[0].x, 0.8f * std::cos(angle * tw::Deg2Rad), 1e-4f);
    tw::GameObject::Destroy(line);
    Frame();
  }
}

TEST_F(MaskScene, SpritesShowOnlyWhereTheirInteractionSays) {
  MakeCamera(5);  // 96 pixels per unit
  const tw::Sprite* unit = MakeSprite(1, 1);
  const tw::Sprite* bar = MakeSprite(4, 1);
  auto* inside = MakeSprite("inside", bar, {0, 2, 0});
  inside->maskInteraction = tw::MaskInteraction::VisibleInsideMask;
  auto* outside = MakeSprite("outside", bar, {0, -2, 0});
  outside->maskInteraction = tw::MaskInteraction::VisibleOutsideMask;
  auto* plain = MakeSprite("plain", bar, {0, 0, 0});
  for (float y : {2.0f, -2.0f, 0.0f}) {
    tw::GameObject* m = tw::GameObject::Create("Mask");
    m->transform().SetPosition(tw::Vec3{0, y, 0});
    m->AddComponent<tw::SpriteMask>()->SetSprite(unit);
  }
  const float px = 96 * 96;  // one square unit in pixels

  inside->SetEnabled(true), outside->SetEnabled(false), plain->SetEnabled(false);
  Frame();
  EXPECT_NEAR(DrawnArea(), 1 * px, 1);
  inside->SetEnabled(false), outside->SetEnabled(true);
  Frame();
  EXPECT_NEAR(DrawnArea(), 3 * px, 1);
  outside->SetEnabled(false), plain->SetEnabled(true);
  Frame();
  EXPECT_NEAR(DrawnArea(), 4 * px, 1);  // no interaction: masks do nothing

  // A mask with a custom range leaves sprites outside the range alone.
  for (tw::SpriteMask* m : tw::SpriteMask::Active()) {
    m->customRange = true;
    m->back = {tw::SortingLayers::IndexOf("Background"), 0};
    m->front = {tw::SortingLayers::IndexOf("Scenery"), 0};
  }
  plain->SetEnabled(false), inside->SetEnabled(true);
  Frame();
  EXPECT_NEAR(DrawnArea(), 0, 1);  // "Default" is above the range: no mask shows it
}

}  // namespace
