// Trails: points recorded as the object moves, expiring after their time, kept in a ring; clearing;
// the drawn strip's width and colour from head to tail.
#include "engine/render/trail_renderer.h"

#include "engine/render/render_context.h"
#include "render_test_scene.h"

namespace {

using render_test::RenderScene;
using tw::TrailRenderer;
using tw::Vec2;

class TrailTest : public RenderScene {
 protected:
  TrailRenderer* Make() {
    auto* t = tw::GameObject::Create("Trail")->AddComponent<TrailRenderer>();
    t->time = 1;
    t->minVertexDistance = 0.1f;
    return t;
  }
  void MoveAndStep(TrailRenderer* t, Vec2 to, float seconds = 0.1f) {
    t->transform().SetPosition(to);
    t->Step(seconds);
  }
};

TEST_F(TrailTest, RecordsMovesOfAtLeastTheMinimumDistance) {
  TrailRenderer* t = Make();
  MoveAndStep(t, {0, 0});
  MoveAndStep(t, {0.05f, 0});  // too close to the last point
  MoveAndStep(t, {0.2f, 0});
  MoveAndStep(t, {0.2f, 0});
  EXPECT_EQ(t->PositionCount(), 2);
  EXPECT_FLOAT_EQ(t->GetPosition(1).x, 0.2f);
}

TEST_F(TrailTest, PointsExpireAfterTheirTime) {
  TrailRenderer* t = Make();
  for (int i = 0; i < 10; ++i) MoveAndStep(t, {i * 1.0f, 0}, 0.25f);  // a point every 0.25 s
  EXPECT_EQ(t->PositionCount(), 4);                                   // the last second's worth
  EXPECT_FLOAT_EQ(t->GetPosition(0).x, 6);
  t->emitting = false;
  for (int i = 0; i < 4; ++i) t->Step(0.3f);
  EXPECT_EQ(t->PositionCount(), 0);
}

TEST_F(TrailTest, AFullRingDropsTheOldestPoint) {
  TrailRenderer* t = Make();
  t->SetMaxPoints(8);
  t->time = 100;
  for (int i = 0; i < 20; ++i) MoveAndStep(t, {i * 1.0f, 0}, 0.01f);
  EXPECT_EQ(t->PositionCount(), 8);
  EXPECT_FLOAT_EQ(t->GetPosition(0).x, 12);
  EXPECT_FLOAT_EQ(t->GetPosition(7).x, 19);
}

TEST_F(TrailTest, ClearWipesTheTrailAndItStartsAgainFromTheObject) {
  TrailRenderer* t = Make();
  for (int i = 0; i < 5; ++i) MoveAndStep(t, {i * 1.0f, 0});
  t->Clear();
  EXPECT_EQ(t->PositionCount(), 0);
  EXPECT_TRUE(t->GetBounds().empty);
  MoveAndStep(t, {40, 0});  // a jump after clearing draws no streak back to the old place
  EXPECT_EQ(t->PositionCount(), 1);
  EXPECT_FLOAT_EQ(t->GetPosition(0).x, 40);
  // Switching the object off and on clears it too.
  MoveAndStep(t, {41, 0});
  t->gameObject().SetActive(false);
  t->gameObject().SetActive(true);
  EXPECT_EQ(t->PositionCount(), 0);
}

TEST_F(TrailTest, StripNarrowsAndFadesFromHeadToTail) {
  MakeCamera(5);
  TrailRenderer* t = Make();
  t->startWidth = 1;
  t->endWidth = 0;
  t->startColor = {1, 1, 1, 1};
  t->endColor = {1, 1, 1, 0};
  for (int i = 0; i <= 4; ++i) MoveAndStep(t, {-2.0f + i, 0}, 0.2f);
  tw::DrawList list;
  tw::RenderContext ctx(list, {});
  t->Draw(ctx);
  // A pair of vertices per point plus the head; widths shrink and alpha falls towards the tail.
  const auto& v = list.Vertices();
  ASSERT_EQ(v.size(), 12u);
  float lastWidth = 2, lastAlpha = 256;
  for (size_t k = 0; k < v.size(); k += 2) {
    float width = std::fabs(v[k].y - v[k + 1].y);
    EXPECT_LE(width, lastWidth + 1e-4f);
    EXPECT_LE(v[k].a, lastAlpha);
    lastWidth = width, lastAlpha = v[k].a;
  }
  EXPECT_NEAR(std::fabs(v[0].y - v[1].y), 1, 1e-4f);  // full width at the head
  EXPECT_EQ(list.TriangleCount(), 10);

  t->widthCurve = {0.5f, 0.5f};
  EXPECT_FLOAT_EQ(t->WidthAt(0.3f), 0.5f);
  t->widthCurve = {1, 0, 1};
  EXPECT_FLOAT_EQ(t->WidthAt(0.5f), 0);
  EXPECT_FLOAT_EQ(t->WidthAt(0.25f), 0.5f);
}

}  // namespace
