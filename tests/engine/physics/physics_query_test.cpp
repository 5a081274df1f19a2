// Point queries for touch picking: what counts, and which collider is in front.
#include "physics_test_scene.h"

namespace {

using physics_test::PhysicsScene;
using tw::Vec2;

using PhysicsQuery = PhysicsScene;

// Asks the scene which colliders cover a point and checks their order, their live state and the
// reuse of the result vector. Names joins the hits with commas in the order given, so one string
// comparison covers both membership and order; no hits give an empty string.
std::string Names(const std::vector<tw::Collider*>& cs) {
  std::string s;
  for (auto* c : cs) s += (s.empty() ? "" : ",") + c->gameObject().Name();
  return s;
}

TEST_F(PhysicsQuery, FrontFirstByDepthThenNewerFirst) {
  auto* back = Box("Back", {0, 0}, {4, 4});
  // Lower z is nearer: Front at -1 leads and Back at 5 comes last. Old and New share a depth, so
  // the later one wins between them.
  back->transform().SetLocalPosition({0, 0, 5});
  Box("Old", {0, 0}, {2, 2}, true);
  Circle("New", {0.5f, 0}, 1);
  auto* front = Box("Front", {0, 0}, {1, 1});
  front->transform().SetLocalPosition({0, 0, -1});
  Box("Elsewhere", {10, 0}, {1, 1});

  EXPECT_EQ(Names(physics.OverlapPoint({0.2f, 0.2f})), "Front,New,Old,Back");
  EXPECT_EQ(physics.OverlapPointFront({0.2f, 0.2f}), front->GetComponent<tw::Collider>());
  // x = 1.4 is past Old's edge at 1 but inside New, which reaches 0.5 + 1 = 1.5, and Back, which
  // reaches 2.
  EXPECT_EQ(Names(physics.OverlapPoint({1.4f, 0})), "New,Back");
  EXPECT_EQ(Names(physics.OverlapPoint({-1.9f, 1.9f})), "Back");
  EXPECT_TRUE(physics.OverlapPoint({20, 0}).empty());
  EXPECT_EQ(physics.OverlapPointFront({20, 0}), nullptr);
}

TEST_F(PhysicsQuery, SeesObjectsWhereTheyAreNowAndOnlyLiveShapes) {
  auto* button = Box("Button", {0, 0}, {1, 1});
  button->transform().SetLocalAngle(45);
  auto* off = Box("Off", {0, 0}, {1, 1});
  off->GetComponent<tw::Collider>()->SetEnabled(false);
  auto* hidden = Box("Hidden", {0, 0}, {1, 1});
  hidden->SetActive(false);
  Edge("Edge", {0, 0}, {{-1, 0}, {1, 0}});  // no inside

  // Not stepped yet: the query reads the transforms, not the last step's bodies.
  EXPECT_EQ(Names(physics.OverlapPoint({0, 0})), "Button");
  EXPECT_EQ(Names(physics.OverlapPoint({0, 0.65f})), "Button");  // inside the turned square's corner
  // This point faces a side of the turned square, which is 0.5 from the centre, and lies about
  // 0.85 out; unturned, the corner would be at (0.5, 0.5).
  EXPECT_TRUE(physics.OverlapPoint({0.6f, 0.6f}).empty());
  button->transform().SetPosition(Vec2{5, 0});
  EXPECT_TRUE(physics.OverlapPoint({0, 0.65f}).empty());
  EXPECT_EQ(Names(physics.OverlapPoint({5, 0.65f})), "Button");
}

TEST_F(PhysicsQuery, OverlapPointReusesTheCallersVector) {
  for (int i = 0; i < 8; ++i) Circle("C", {0, 0}, 1);
  std::vector<tw::Collider*> out;
  physics.OverlapPoint({0, 0}, out);
  ASSERT_EQ(out.size(), 8u);
  const auto* data = out.data();
  // Eight hits again, not sixteen, show that the old ones were dropped, and the unchanged data
  // pointer shows that the storage was kept.
  physics.OverlapPoint({0.1f, 0}, out);
  EXPECT_EQ(out.size(), 8u);
  EXPECT_EQ(out.data(), data);
}

}  // namespace
