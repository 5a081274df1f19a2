// Colliders that stand still between steps, or sit switched off for a while: whatever changes them
// (above them in the hierarchy, their Rigidbody, their shape while off) is met at the next step and
// by the point queries.
#include <functional>

#include "physics_test_scene.h"

namespace {

using physics_test::PhysicsScene;
using physics_test::Recorder;
using tw::Vec2;

using PhysicsStanding = PhysicsScene;

// A trigger area at the origin and a mover that has stood apart for a few steps; one change to
// something above it, to its shape or to its parent brings it in.
TEST_F(PhysicsStanding, AStandingColliderMeetsEveryChangeThatBringsItIn) {
  struct Case {
    const char* name;
    Vec2 parentAt;  // the mover stands 3 to the right of its parent
    std::function<void(tw::GameObject& top, tw::GameObject& parent, tw::GameObject& mover)> change;
  };
  auto* dock = tw::GameObject::Create("Dock");
  dock->transform().SetPosition(Vec2{-3, 0});
  const Case cases[] = {
      {"parent moved",
       {0, 10},
       [](tw::GameObject&, tw::GameObject& p, tw::GameObject&) {
         p.transform().SetPosition(Vec2{-3, 0});
       }},
      {"parent turned",
       {0, -3},
       [](tw::GameObject&, tw::GameObject& p, tw::GameObject&) { p.transform().SetLocalAngle(90); }},
      {"parent scaled",
       {-6, 0},
       [](tw::GameObject&, tw::GameObject& p, tw::GameObject&) {
         p.transform().SetLocalScale({2, 2, 1});
       }},
      {"grandparent moved",
       {0, 10},
       [](tw::GameObject& t, tw::GameObject&, tw::GameObject&) {
         t.transform().SetPosition(Vec2{-3, -10});
       }},
      {"moved to another parent, keeping its local place",
       {0, 10},
       [dock](tw::GameObject&, tw::GameObject&, tw::GameObject& m) { m.SetParent(dock, false); }},
      {"radius grown",
       {0, 4},
       [](tw::GameObject&, tw::GameObject&, tw::GameObject& m) {
         m.GetComponent<tw::CircleCollider>()->SetRadius(4);
       }},
      {"offset moved",
       {0, 4},
       [](tw::GameObject&, tw::GameObject&, tw::GameObject& m) {
         m.GetComponent<tw::Collider>()->SetOffset({-3, -4});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* top = tw::GameObject::Create("Top");
    auto* parent = tw::GameObject::Create("Parent", top);
    parent->transform().SetPosition(c.parentAt);
    auto* mover = Circle("Mover", {3, 0}, 0.5f, false, true, parent);
    auto* area = Box("Area", {0, 0}, {2, 2}, true);
    Recorder* m = Record(mover);
    Step(3);
    ASSERT_TRUE(m->calls.empty()) << m->Summary();

    c.change(*top, *parent, *mover);
    Step();
    EXPECT_EQ(m->Summary(), "TriggerEnter:Area");
    if (mover->Parent() == dock) tw::GameObject::Destroy(mover);
    tw::GameObject::Destroy(top);
    tw::GameObject::Destroy(area);
    Step();
  }
}

// A collider standing inside a static trigger meets it only while it belongs to a Rigidbody, however
// that belonging starts or ends, with nothing moving at all.
TEST_F(PhysicsStanding, ABelongingToARigidbodyThatComesOrGoesIsMetStandingStill) {
  Box("Area", {0, 0}, {4, 4}, true);
  auto* carrier = tw::GameObject::Create("Carrier");
  carrier->transform().SetPosition(Vec2{0.5f, 0});
  auto* carrierBody = carrier->AddComponent<tw::Rigidbody>();
  auto* thing = Circle("Thing", {0, 0}, 0.5f);
  Recorder* t = Record(thing);
  auto* collider = thing->GetComponent<tw::Collider>();
  // An end shows at once; Box2D pairs a body that only changed kind at the end of a step, so a
  // start shows in the next.
  auto touchingNow = [&] {
    t->calls.clear();
    Step();
    return t->Count("TriggerEnter") + t->Count("TriggerStay") > 0;
  };
  auto touchingSoon = [&] {
    Step();
    return touchingNow();
  };

  Step(2);
  EXPECT_FALSE(touchingNow());  // static and static
  auto* own = thing->AddComponent<tw::Rigidbody>();
  EXPECT_TRUE(touchingSoon());
  EXPECT_EQ(collider->AttachedRigidbody(), own);
  own->SetEnabled(false);
  EXPECT_FALSE(touchingNow());
  own->SetEnabled(true);
  EXPECT_TRUE(touchingSoon());
  tw::GameObject::Destroy(own);
  EXPECT_FALSE(touchingNow());
  EXPECT_EQ(collider->AttachedRigidbody(), nullptr);

  // Carried: the same world place under a moving object, and let go again.
  thing->SetParent(carrier, true);
  EXPECT_TRUE(touchingSoon());
  EXPECT_EQ(collider->AttachedRigidbody(), carrierBody);
  thing->SetParent(nullptr, true);
  EXPECT_FALSE(touchingNow());
  thing->SetParent(carrier, true);
  EXPECT_TRUE(touchingSoon());
  tw::GameObject::Destroy(carrierBody);
  EXPECT_FALSE(touchingNow());
}

// Switched off, a collider keeps no body in the world; switched on again it is exactly where and
// what it is then, whatever changed while it was off.
TEST_F(PhysicsStanding, ASwitchedOffColliderComesBackAsItIsNow) {
  struct Case {
    const char* name;
    std::function<void(tw::GameObject& holder, tw::GameObject& thing)> change;
  };
  const Case cases[] = {
      {"nothing", [](tw::GameObject&, tw::GameObject&) {}},
      {"radius",
       [](tw::GameObject&, tw::GameObject& t) { t.GetComponent<tw::CircleCollider>()->SetRadius(2); }},
      {"offset",
       [](tw::GameObject&, tw::GameObject& t) {
         t.GetComponent<tw::Collider>()->SetOffset({-2.5f, 0});
       }},
      {"moved",
       [](tw::GameObject&, tw::GameObject& t) {
         t.transform().SetPosition(Vec2{-2, 0});
       }},
      {"mirrored and stretched holder",
       [](tw::GameObject& h, tw::GameObject&) {
         h.transform().SetLocalScale({-5, 1, 1});
       }},
      {"made a larger trigger",
       [](tw::GameObject&, tw::GameObject& t) {
         t.GetComponent<tw::Collider>()->SetIsTrigger(true);
         t.GetComponent<tw::CircleCollider>()->SetRadius(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The wall's near edge is at x = -1; the thing sits at x = 0.5, 1 apart.
    auto* wall = Box("Wall", {-1.5f, 0}, {1, 4});
    auto* holder = tw::GameObject::Create("Holder");
    holder->transform().SetPosition(Vec2{0.5f, 0});
    auto* thing = Circle("Thing", {0, 0}, 0.5f, false, true, holder);
    Recorder* t = Record(thing);
    Step(2);
    ASSERT_TRUE(t->calls.empty()) << t->Summary();

    thing->SetActive(false);
    Step(2);
    c.change(*holder, *thing);
    Step();
    const bool reaches = c.name != std::string("nothing");
    thing->SetActive(true);
    Step();
    const std::string enter =
        thing->GetComponent<tw::Collider>()->IsTrigger() ? "TriggerEnter:Wall" : "CollisionEnter:Wall";
    EXPECT_EQ(t->Summary(), reaches ? enter : "");
    tw::GameObject::Destroy(wall);
    tw::GameObject::Destroy(holder);
    Step();
  }
}

// A solid touch broken by switching one side off starts again with the same contact, to the bit.
TEST_F(PhysicsStanding, ATouchSwitchedOffAndOnAgainHasTheSameContact) {
  auto* mover = Circle("Mover", {0.3f, 0.45f}, 0.5f, false, true);
  auto* wall = Box("Wall", {0, -0.5f}, {4, 1});
  wall->transform().SetLocalAngle(10);
  Recorder* m = Record(mover);
  Step(2);
  ASSERT_EQ(m->Summary(), "CollisionEnter:Wall,CollisionStay:Wall");
  const tw::Collision before = m->calls.back().collision;
  ASSERT_GT(before.contactCount, 0);

  for (tw::GameObject* off : {wall, mover}) {
    off->SetActive(false);
    Step(2);
    off->SetActive(true);
    m->calls.clear();
    Step();
    ASSERT_EQ(m->Summary(), "CollisionEnter:Wall");
    const tw::Collision& again = m->calls[0].collision;
    EXPECT_EQ(again.contactCount, before.contactCount);
    EXPECT_EQ(again.normal, before.normal);
    for (int i = 0; i < before.contactCount; ++i) EXPECT_EQ(again.contacts[i], before.contacts[i]);
  }
}

// Point queries answer for the shape as it is at the moment of asking, asked twice or not.
TEST_F(PhysicsStanding, PointQueriesFollowEveryChangeWithoutAStep) {
  auto* holder = tw::GameObject::Create("Holder");
  auto* round = Circle("Round", {0, 0}, 0.5f, false, false, holder);
  auto* square = Box("Square", {4, 0}, {1, 1}, false, false, holder);
  auto* circle = round->GetComponent<tw::CircleCollider>();
  auto* box = square->GetComponent<tw::BoxCollider>();
  auto front = [&](Vec2 p) {
    tw::Collider* c = physics.OverlapPointFront(p);
    return c ? c->gameObject().Name() : std::string("-");
  };
  EXPECT_EQ(front({0.45f, 0}), "Round");
  EXPECT_EQ(front({0.45f, 0}), "Round");
  EXPECT_EQ(front({4.45f, 0.45f}), "Square");

  circle->SetRadius(0.4f);
  EXPECT_EQ(front({0.45f, 0}), "-");
  circle->SetOffset({0.1f, 0});
  EXPECT_EQ(front({0.45f, 0}), "Round");
  holder->transform().SetPosition(Vec2{0, 1});
  EXPECT_EQ(front({0.45f, 0}), "-");
  EXPECT_EQ(front({0.45f, 1}), "Round");

  box->SetAngle(45);  // the corner at (4.45, 1.45) is outside now, the tip at (4.68, 1) inside
  EXPECT_EQ(front({4.45f, 1.45f}), "-");
  EXPECT_EQ(front({4.68f, 1}), "Square");
  box->SetSize({0.5f, 0.5f});
  EXPECT_EQ(front({4.68f, 1}), "-");
  holder->transform().SetLocalScale({2, 2, 1});  // the square now centres at (8, 1), 1 x 1 turned
  EXPECT_EQ(front({8.68f, 1}), "Square");
  square->SetActive(false);
  EXPECT_EQ(front({8.68f, 1}), "-");
}

}  // namespace
