// Shapes under the object's transform: edge contact points, mirrored and scaled boxes, rebuilt shapes.
#include <cmath>

#include "engine/physics/shape_geometry.h"
#include "physics_test_scene.h"

namespace {

using physics_test::PhysicsScene;
using physics_test::Recorder;
using tw::Vec2;

using PhysicsShapes = PhysicsScene;

TEST_F(PhysicsShapes, EdgeContactGivesWorldPointAndNormalForBothSides) {
  // A two-point edge like a line's hole, on a moved and tilted parent.
  auto* line = tw::GameObject::Create("Line");
  line->transform().SetLocalPosition({5, 10, 0});
  line->transform().SetLocalAngle(90);
  auto* hole = tw::GameObject::Create("Hole", line);
  hole->transform().SetLocalScale({2, 1, 1});
  auto* edge = hole->AddComponent<tw::EdgeCollider>();
  edge->SetPoints({{-0.5f, 0}, {0.5f, 0}});  // world: (5, 9) to (5, 11)
  EXPECT_NEAR(edge->WorldPoint(0).y, 9, 1e-5);
  EXPECT_NEAR(edge->WorldPoint(1).y, 11, 1e-5);
  Recorder* e = Record(hole);

  auto* mover = Circle("Mover", {4.7f, 10.5f}, 0.5f, false, true);  // left of the edge, 0.2 across it
  mover->transform().SetLocalScale({-1, 1, 1});  // mirroring does not move a centred circle
  Recorder* m = Record(mover);
  Step();

  ASSERT_EQ(m->Summary(), "CollisionEnter:Hole");
  const tw::Collision& cm = m->calls[0].collision;
  ASSERT_GE(cm.contactCount, 1);
  // Midway between the edge (x = 5) and the circle's deepest point (x = 5.2), level with the centre.
  EXPECT_NEAR(cm.contacts[0].x, 5.1f, 1e-4);
  EXPECT_NEAR(cm.contacts[0].y, 10.5f, 1e-4);
  EXPECT_NEAR(cm.normal.x, -1, 1e-5);  // from the edge towards the circle
  EXPECT_NEAR(cm.normal.y, 0, 1e-5);
  EXPECT_EQ(cm.self, mover->GetComponent<tw::Collider>());
  EXPECT_EQ(&cm.gameObject(), hole);
  EXPECT_EQ(cm.gameObject().Tag(), "Untagged");

  ASSERT_EQ(e->Summary(), "CollisionEnter:Mover");
  const tw::Collision& ce = e->calls[0].collision;
  EXPECT_NEAR(ce.normal.x, 1, 1e-5);
  EXPECT_NEAR(ce.contacts[0].x, cm.contacts[0].x, 1e-6);
}

TEST_F(PhysicsShapes, CircleOverTheJointOfAnEdgeReportsEveryPointOnce) {
  Edge("Floor", {0, 0}, {{-2, 0}, {0, 0}, {2, 0}});
  Recorder* m = Record(Circle("Mover", {0, 0.3f}, 0.5f, false, true));
  Step(2);
  ASSERT_EQ(m->Summary(), "CollisionEnter:Floor,CollisionStay:Floor");  // one pair, not one per segment
  const tw::Collision& c = m->calls[1].collision;
  EXPECT_GE(c.contactCount, 1);
  for (int i = 0; i < c.contactCount; ++i) EXPECT_NEAR(c.contacts[i].x, 0, 1e-4);
}

// Box collider with an offset and an angle under mirrored, rotated and scaled objects: contacts
// land where the analytic shape is, and the point test and bounds agree with them.
TEST_F(PhysicsShapes, MirroredAndScaledBoxesSitWhereTheyAreDrawn) {
  struct Case {
    const char* name;
    tw::Vec3 parentScale;
    float parentAngle;
    tw::Vec3 scale;
    float angle;
  };
  const Case cases[] = {
      {"plain", {1, 1, 1}, 0, {1, 1, 1}, 0},
      {"mirrored x", {1, 1, 1}, 0, {-1, 1, 1}, 0},
      {"mirrored y, turned", {1, 1, 1}, 0, {1, -2, 1}, 30},
      {"mirrored parent, turned child", {-1, 1, 1}, 0, {1, 1, 1}, 40},
      {"turned parent, uneven scale", {2, 0.5f, 1}, 25, {-1, 1, 1}, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = tw::GameObject::Create("Parent");
    parent->transform().SetLocalPosition({1, 2, 0});
    parent->transform().SetLocalScale(c.parentScale);
    parent->transform().SetLocalAngle(c.parentAngle);
    auto* boxObj = tw::GameObject::Create("Box", parent);
    boxObj->transform().SetLocalScale(c.scale);
    boxObj->transform().SetLocalAngle(c.angle);
    auto* box = boxObj->AddComponent<tw::BoxCollider>();
    box->SetSize({1, 0.5f});
    box->SetOffset({1.5f, 0});
    box->SetAngle(20);

    Vec2 q[4];
    box->WorldCorners(q);
    Vec2 centre = (q[0] + q[2]) * 0.5f;
    Vec2 expectedCentre = boxObj->transform().TransformPoint({1.5f, 0});
    EXPECT_NEAR(centre.x, expectedCentre.x, 1e-4);
    EXPECT_NEAR(centre.y, expectedCentre.y, 1e-4);
    EXPECT_TRUE(box->OverlapPoint(centre));
    tw::Aabb bounds = box->Bounds();
    for (const Vec2& p : q) EXPECT_TRUE(bounds.Contains(p));

    // A tiny probe at the centre touches; at the centre mirrored about the object's origin (where a
    // box that ignored the mirroring would be) it does not.
    Vec2 origin = boxObj->transform().Position().xy();
    Vec2 wrong = origin - (centre - origin);
    auto* probe = Circle("Probe", centre, 0.02f, false, true);
    auto* miss = Circle("Miss", wrong, 0.02f, false, true);
    Recorder* hit = Record(probe);
    Recorder* missed = Record(miss);
    Step();
    EXPECT_EQ(hit->Summary(), "CollisionEnter:Box");
    EXPECT_TRUE(missed->calls.empty()) << missed->Summary();
    EXPECT_FALSE(box->OverlapPoint(wrong));
    for (auto* g : {parent, probe, miss}) tw::GameObject::Destroy(g);
    Step();
  }
}

TEST_F(PhysicsShapes, ScaleChangeRebuildsTheShapeWithoutBreakingATouch) {
  auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
  auto* area = Box("Area", {1.6f, 0}, {1, 1}, true);  // 0.6 apart at scale 1
  Recorder* m = Record(mover);
  Step();
  EXPECT_TRUE(m->calls.empty());
  area->transform().SetLocalScale({2.4f, 2, 1});  // now reaches x = 0.4
  Step();
  area->transform().SetLocalScale({2.8f, 2, 1});  // grows while touching
  Step();
  mover->GetComponent<tw::CircleCollider>()->SetRadius(0.7f);
  Step();
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area,TriggerStay:Area,TriggerStay:Area");
  area->transform().SetLocalScale({0.5f, 0.5f, 1});
  Step();
  EXPECT_EQ(m->calls.back().kind, "TriggerExit");
}

TEST_F(PhysicsShapes, UnevenScaleGrowsACircleByItsLargerAxis) {
  auto* round = Circle("Round", {0, 0}, 0.5f);
  round->transform().SetLocalScale({1, -3, 1});
  auto* c = round->GetComponent<tw::CircleCollider>();
  EXPECT_FLOAT_EQ(c->WorldRadius(), 1.5f);
  Recorder* m = Record(Circle("Mover", {1.9f, 0}, 0.5f, false, true));
  Step();
  EXPECT_EQ(m->Summary(), "CollisionEnter:Round");
}

// Degenerate shapes from content or a scale tween must neither abort Box2D nor vanish needlessly.
TEST_F(PhysicsShapes, DegenerateShapesAreSafe) {
  auto* zero = Box("Zero", {0, 0}, {0, 0});
  auto* squashed = Box("Squashed", {3, 0}, {2, 1});
  squashed->transform().SetLocalScale({1, 0, 1});  // a segment 2 wide
  auto* sheared = Box("Sheared", {6, 0}, {2, 1});
  sheared->transform().SetLocalScale({1, 0.001f, 1});
  auto* dot = Edge("Dot", {9, 0}, {{0, 0}, {0.001f, 0}});
  auto* single = Edge("Single", {9, 0}, {{0, 0}});
  auto* noRadius = Circle("NoRadius", {12, 0}, 0);
  (void)zero, (void)dot, (void)single, (void)noRadius;

  std::vector<Recorder*> probes;
  for (float x : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f})
    probes.push_back(Record(Circle("Probe", {x, 0.05f}, 0.1f, false, true)));
  Step(2);
  EXPECT_TRUE(probes[0]->calls.empty());
  EXPECT_EQ(probes[1]->Count("CollisionEnter"), 1);  // the squashed box acts as its segment
  EXPECT_EQ(probes[2]->Count("CollisionEnter"), 1);
  EXPECT_TRUE(probes[3]->calls.empty());
  EXPECT_TRUE(probes[4]->calls.empty());
  EXPECT_FALSE(squashed->GetComponent<tw::Collider>()->OverlapPoint({3, 0}));
}

TEST(ShapeGeometry, TurningAnObjectKeepsItsShapeMap) {
  for (tw::Vec2 scale : {tw::Vec2{1, 1}, tw::Vec2{-1, 1}, tw::Vec2{2, -0.5f}}) {
    auto base = tw::shape_geometry::SplitPose(tw::Affine::Trs({3, 4}, 0, scale));
    for (float deg = -720; deg <= 720; deg += 37.5f) {
      auto pose = tw::shape_geometry::SplitPose(tw::Affine::Trs({3, 4}, deg, scale));
      EXPECT_TRUE(tw::shape_geometry::SameShapeMap(base.shapeMap, pose.shapeMap)) << deg;
      EXPECT_FLOAT_EQ(pose.position.x, 3);
    }
    auto grown = tw::shape_geometry::SplitPose(tw::Affine::Trs({3, 4}, 10, scale * 1.01f));
    EXPECT_FALSE(tw::shape_geometry::SameShapeMap(base.shapeMap, grown.shapeMap));
  }
}

}  // namespace
