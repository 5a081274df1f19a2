// World and local placement through parents, including rotation and mirroring.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/float_bits.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using tw::GameObject;
using tw::Vec2;
using tw::Vec3;

// Compares each axis with an absolute tolerance, enough for the small coordinates used here. The
// tests further down that need exact results compare bits instead.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, ChildWorldPositionFollowsParentRotationScaleAndMirror) {
  tw::Runtime rt;
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p);
  p->transform().SetLocalPosition({10, 0, 1});
  p->transform().SetLocalAngle(90);
  p->transform().SetLocalScale({2, 2, 1});
  c->transform().SetLocalPosition({1, 0, 2});
  // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and moved by (10, 0) to
  // (10, 2). Depth takes no part in the rotation: 1 + 2 * 1 = 3.
  ExpectNear(c->transform().Position(), {10, 2, 3});
  EXPECT_FLOAT_EQ(c->transform().Angle(), 90);

  // The rotation is cleared so that the mirror acts alone: x becomes 10 - 1 = 9.
  p->transform().SetLocalAngle(0);
  p->transform().SetLocalScale({-1, 1, 1});  // mirrored on x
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
    p->transform().SetLocalPosition(pp.pos);
    p->transform().SetLocalAngle(pp.angle);
    p->transform().SetLocalScale(pp.scale);
    // The child keeps its local values from the previous parent, so both setters must work from
    // any starting state. The checks come after both, so SetAngle must also leave the world
    // position where it was. Under the second parent the local angle becomes 12 - 30 = -18.
    c->transform().SetPosition(Vec3{4, 5, 6});
    c->transform().SetAngle(12);
    ExpectNear(c->transform().Position(), {4, 5, 6});
    EXPECT_NEAR(c->transform().Angle(), 12, 1e-4f);
    // Going out to the world and back must cancel under uneven scale and mirroring too. It needs a
    // matrix that can be inverted, and none of the parents has a zero scale.
    Vec2 back = c->transform().InverseTransformPoint(c->transform().TransformPoint({1, 2}));
    EXPECT_NEAR(back.x, 1, 1e-4f);
    EXPECT_NEAR(back.y, 2, 1e-4f);
  }
}

TEST(TransformTest, ReparentingKeepsWorldPlacementOrLocalOnRequest) {
  tw::Runtime rt;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform().SetLocalPosition({5, 5, 0});
  b->transform().SetLocalPosition({1, 2, 0});
  // Keeping the world place turns b's local position into (1 - 5, 2 - 5) = (-4, -3). The second
  // call keeps those local numbers instead, so without a parent they become the world position.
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

// Recurses to the root and composes on the way back, so a chain A, B, C is multiplied as (A * B) *
// C. Rounding makes A * (B * C) differ in the last bits, so the order of the operands is part of
// the result. Only local values are read, never the kept world ones. Scale is a plain product per
// axis and angle a plain sum, whatever the rotation or mirroring.
Reference ReferenceOf(const tw::Transform& t) {
  const tw::Affine local = tw::Affine::Trs(t.LocalPosition().xy(), t.LocalAngle(), t.LocalScale().xy());
  const tw::Transform* p = t.Parent();
  if (!p) return {local, t.LocalPosition(), t.LocalScale(), t.LocalAngle()};
  const Reference r = ReferenceOf(*p);
  const Vec3 s = t.LocalScale();
  return {r.matrix * local,
          {r.matrix.Apply(t.LocalPosition().xy()), r.position.z + t.LocalPosition().z * r.scale.z},
          {r.scale.x * s.x, r.scale.y * s.y, r.scale.z * s.z},
          r.angle + t.LocalAngle()};
}

// Comparing bits is stricter than comparing floats: 0.0f == -0.0f holds, but their bits differ.
std::vector<uint32_t> Bits(std::initializer_list<float> values) {
  std::vector<uint32_t> out;
  for (float v : values) out.push_back(tw::FloatBits(v));
  return out;
}

TEST(TransformTest, WorldValuesAgreeToTheBitWithComposingParentFirstOnLongChains) {
  tw::Runtime rt;
  std::vector<GameObject*> chain{GameObject::Create("0")};
  for (int i = 1; i < 70; ++i) chain.push_back(GameObject::Create("n", chain.back()));
  for (int i = 0; i < 70; ++i) {
    tw::Transform& t = chain[static_cast<size_t>(i)]->transform();
    const float f = static_cast<float>(i);
    // Factors such as 0.37 have no exact binary form, so rounding builds up along the chain and a
    // different order of composing would show. Negative zero, zero angles, mirrored x and uneven
    // scales recur at different intervals and so meet in many combinations. For i = 3 the position
    // is about (-1.89, 0.95, -0).
    t.SetLocalPosition({0.37f * f - 3, 1.1f - 0.05f * f, i % 3 == 0 ? -0.0f : 0.1f * f});
    t.SetLocalAngle(i % 4 == 0 ? 0.0f : 7.3f * f - 40);
    t.SetLocalScale(
        {i % 5 == 0 ? -1.0f : 1.0f + 0.01f * f, i % 7 == 0 ? 0.5f : 1.0f, i % 6 == 0 ? 2.0f : 1.0f});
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

// World values are kept between questions: after any mix of local changes, moves in the world and
// changes of parent, each object must answer what composing its chain afresh answers.
TEST(TransformTest, KeptWorldValuesFollowEveryChangeAboveAndBelow) {
  tw::Runtime rt;
  // A fixed seed, so a failure reported for a step can be reproduced.
  std::mt19937 rng(5);
  std::vector<GameObject*> objs;
  // The test for i == 0 must come first, since with no objects yet the modulo would divide by
  // zero. Parents are picked from objects already made, so the starting trees have no cycles.
  for (int i = 0; i < 20; ++i)
    objs.push_back(GameObject::Create("o", i == 0 || rng() % 4 == 0 ? nullptr : objs[rng() % objs.size()]));
  // Gives one of a thousand even steps and stays below hi: value(-5, 5) ends at 4.99.
  const auto value = [&rng](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng() % 1000) / 1000.0f;
  };
  // Folds all thirteen world values into one yes or no, so the caller can assert on it and name
  // the step.
  const auto check = [](const GameObject* g) {
    const tw::Transform& t = g->transform();
    const Reference r = ReferenceOf(t);
    const tw::Affine m = t.LocalToWorld();
    const Vec3 p = t.Position(), s = t.LossyScale();
    return Bits({m.a, m.b, m.c, m.d, m.tx, m.ty, p.x, p.y, p.z, s.x, s.y, s.z, t.Angle()}) ==
           Bits({r.matrix.a, r.matrix.b, r.matrix.c, r.matrix.d, r.matrix.tx, r.matrix.ty, r.position.x,
                 r.position.y, r.position.z, r.scale.x, r.scale.y, r.scale.z, r.angle});
  };
  for (int step = 0; step < 3000; ++step) {
    tw::Transform& t = objs[rng() % objs.size()]->transform();
    switch (rng() % 8) {
      case 0: t.SetLocalPosition({value(-5, 5), value(-5, 5), value(-1, 1)}); break;
      case 1: t.SetLocalAngle(rng() % 2 ? 0.0f : value(-180, 180)); break;
      // One time in three x is mirrored. No axis gets zero, which keeps every chain invertible for
      // the world setters in the next two cases.
      case 2: t.SetLocalScale({rng() % 3 ? value(0.5f, 2) : -1.0f, value(0.5f, 2), value(0.5f, 2)}); break;
      case 3: t.SetPosition(Vec3{value(-5, 5), value(-5, 5), value(-1, 1)}); break;
      case 4: t.SetAngle(value(-90, 90)); break;
      case 5: {
        // The pick may be the object itself or one of its descendants, and nothing here filters
        // that out. SetParent has to keep the tree free of cycles, as ReferenceOf would otherwise
        // never reach a root.
        GameObject* to = rng() % 4 == 0 ? nullptr : objs[rng() % objs.size()];
        t.gameObject().SetParent(to, rng() % 2 == 0);
        break;
      }
      // Covers 6 and 7, so about a quarter of the steps check instead of change. The assert ends
      // the test at the first mismatch.
      default: {
        // Questions in between keep some objects' values, so later changes meet kept ones.
        const GameObject* g = objs[rng() % objs.size()];
        ASSERT_TRUE(check(g)) << "step " << step;
        break;
      }
    }
  }
  // Asks every object once more, since the random checks may have missed some after their last
  // change.
  for (const GameObject* g : objs) EXPECT_TRUE(check(g));
}

}  // namespace
