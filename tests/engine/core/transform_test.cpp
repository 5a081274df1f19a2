// World and local placement through parents, including rotation and mirroring.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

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

// The world values as each parent's own composed with the child's: what the game's recorded runs
// were played with, so the results must agree to the last bit, also on chains longer than usual.
struct Reference {
  tw::Affine matrix;
  Vec3 position, scale;
  float angle;
};

Reference ReferenceOf(const tw::Transform& t) {
  const tw::Affine local = tw::Affine::Trs(t.localPosition.xy(), t.localAngle, t.localScale.xy());
  const tw::Transform* p = t.Parent();
  if (!p) return {local, t.localPosition, t.localScale, t.localAngle};
  const Reference r = ReferenceOf(*p);
  const Vec3 s = t.localScale;
  return {r.matrix * local,
          {r.matrix.Apply(t.localPosition.xy()), r.position.z + t.localPosition.z * r.scale.z},
          {r.scale.x * s.x, r.scale.y * s.y, r.scale.z * s.z},
          r.angle + t.localAngle};
}

std::vector<uint32_t> Bits(std::initializer_list<float> values) {
  std::vector<uint32_t> out;
  for (float v : values) out.push_back(std::bit_cast<uint32_t>(v));
  return out;
}

TEST(TransformTest, WorldValuesAgreeToTheBitWithComposingParentFirstOnLongChains) {
  tw::Runtime rt;
  std::vector<GameObject*> chain{GameObject::Create("0")};
  for (int i = 1; i < 70; ++i) chain.push_back(GameObject::Create("n", chain.back()));
  for (int i = 0; i < 70; ++i) {
    tw::Transform& t = chain[static_cast<size_t>(i)]->transform();
    const float f = static_cast<float>(i);
    t.localPosition = {0.37f * f - 3, 1.1f - 0.05f * f, i % 3 == 0 ? -0.0f : 0.1f * f};
    t.localAngle = i % 4 == 0 ? 0.0f : 7.3f * f - 40;
    t.localScale = {i % 5 == 0 ? -1.0f : 1.0f + 0.01f * f, i % 7 == 0 ? 0.5f : 1.0f,
                    i % 6 == 0 ? 2.0f : 1.0f};
  }
  for (GameObject* g : chain) {
    const tw::Transform& t = g->transform();
    const Reference r = ReferenceOf(t);
    const tw::Affine m = t.LocalToWorld();
    const Vec3 p = t.Position(), s = t.LossyScale();
    EXPECT_EQ(Bits({m.a, m.b, m.c, m.d, m.tx, m.ty}),
              Bits({r.matrix.a, r.matrix.b, r.matrix.c, r.matrix.d, r.matrix.tx, r.matrix.ty}));
    EXPECT_EQ(Bits({p.x, p.y, p.z, s.x, s.y, s.z, t.Angle()}),
              Bits({r.position.x, r.position.y, r.position.z, r.scale.x, r.scale.y, r.scale.z, r.angle}));
  }
}

}  // namespace
