// World and local placement through parents, including rotation and mirroring.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using tw::GameObject;
using tw::Vec2;
using tw::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, ChildWorldPositionFollowsParentRotationScaleAndMirror) {
  tw::Runtime rt;
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p);
  p->transform().localPosition = {10, 0, 1};
  p->transform().localAngle = 90;
  p->transform().localScale = {2, 2, 1};
  c->transform().localPosition = {1, 0, 2};
  ExpectNear(c->transform().Position(), {10, 2, 3});
  EXPECT_FLOAT_EQ(c->transform().Angle(), 90);

  p->transform().localAngle = 0;
  p->transform().localScale = {-1, 1, 1};  // mirrored on x
  ExpectNear(c->transform().Position(), {9, 0, 3});
}

TEST(TransformTest, SettingWorldValuesRoundTripsThroughAnyParent) {
  tw::Runtime rt;
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p);
  const struct {
    Vec3 pos;
    float angle;
    Vec3 scale;
  } parents[] = {{{0, 0, 0}, 0, {1, 1, 1}}, {{3, -2, 0}, 30, {2, 0.5f, 1}}, {{-5, 7, 1}, -135, {-1, 1, 1}}};
  for (const auto& pp : parents) {
    p->transform().localPosition = pp.pos;
    p->transform().localAngle = pp.angle;
    p->transform().localScale = pp.scale;
    c->transform().SetPosition(Vec3{4, 5, 6});
    c->transform().SetAngle(12);
    ExpectNear(c->transform().Position(), {4, 5, 6});
    EXPECT_NEAR(c->transform().Angle(), 12, 1e-4f);
    Vec2 back = c->transform().InverseTransformPoint(c->transform().TransformPoint({1, 2}));
    EXPECT_NEAR(back.x, 1, 1e-4f);
    EXPECT_NEAR(back.y, 2, 1e-4f);
  }
}

TEST(TransformTest, ReparentingKeepsWorldPlacementOrLocalOnRequest) {
  tw::Runtime rt;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform().localPosition = {5, 5, 0};
  b->transform().localPosition = {1, 2, 0};
  b->SetParent(a, true);
  ExpectNear(b->transform().Position(), {1, 2, 0});
  b->SetParent(nullptr, false);
  ExpectNear(b->transform().Position(), {-4, -3, 0});
}

}  // namespace
