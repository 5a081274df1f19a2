// Enter, stay and exit timing; which pairs meet and as what; switching colliders off; the paused clock.
#include <memory>

#include "physics_test_scene.h"

namespace {

using physics_test::PhysicsScene;
using physics_test::Recorder;
using tw::Vec2;

using PhysicsEvents = PhysicsScene;

TEST_F(PhysicsEvents, TriggerEntersOnceStaysEveryStepAndExitsOnce) {
  auto* mover = Circle("Mover", {-3, 0}, 0.5f, false, true);
  auto* area = Box("Area", {0, 0}, {2, 2}, true);
  Recorder* m = Record(mover);
  Recorder* a = Record(area);

  // The circle reaches to -2.5 and the area begins at -1.
  Step();  // apart
  EXPECT_TRUE(m->calls.empty());
  // At -1.2 the circle reaches to -0.7, which is 0.3 inside the area. Four steps there give one
  // enter and three stays.
  MoveTo(mover, {-1.2f, 0});  // overlaps from the next step on
  Step(4);
  // Far out on the other side. The first of the two steps brings the exit, and the second must add
  // nothing.
  MoveTo(mover, {3, 0});
  Step(2);

  EXPECT_EQ(m->Summary(),
            "TriggerEnter:Area,TriggerStay:Area,TriggerStay:Area,TriggerStay:Area,TriggerExit:Area");
  EXPECT_EQ(a->Summary(),
            "TriggerEnter:Mover,TriggerStay:Mover,TriggerStay:Mover,TriggerStay:Mover,TriggerExit:Mover");
  // One call per step, on consecutive steps.
  for (size_t i = 1; i < m->calls.size(); ++i) EXPECT_EQ(m->calls[i].step, m->calls[i - 1].step + 1);
}

TEST_F(PhysicsEvents, SolidContactEntersThenStaysEveryStepAndEntersAgainAfterParting) {
  // The circle's lowest point is at -0.1 and the wall's top at 0, so they overlap by 0.1 from the
  // first step. A solver that pushed bodies apart would change the height checked at the end.
  auto* mover = Circle("Mover", {0, 0.4f}, 0.5f, false, true);
  auto* wall = Box("Wall", {0, -0.5f}, {4, 1});
  Recorder* m = Record(mover);
  Record(wall);

  Step(3);
  EXPECT_EQ(m->Summary(), "CollisionEnter:Wall,CollisionStay:Wall,CollisionStay:Wall");
  MoveTo(mover, {0, 3});
  Step(2);
  // Parting from a solid adds no call to the log, unlike leaving a trigger, so the count stays at
  // the three calls made before the move.
  EXPECT_EQ(m->calls.size(), 3u);
  MoveTo(mover, {0, 0.4f});
  Step();
  EXPECT_EQ(m->calls.back().kind, "CollisionEnter");
  // Nothing was pushed: the game alone places objects.
  EXPECT_FLOAT_EQ(mover->transform().Position().y, 0.4f);
}

// Any trigger in the pair makes it a trigger event, for both sides.
TEST_F(PhysicsEvents, AnyTriggerInThePairMakesATriggerEvent) {
  struct Case {
    bool moverTrigger, otherTrigger;
    const char* expected;
  };
  const Case cases[] = {
      {false, false, "CollisionEnter"},
      {true, false, "TriggerEnter"},
      {false, true, "TriggerEnter"},
      {true, true, "TriggerEnter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mover trigger " << c.moverTrigger << ", other trigger "
                                    << c.otherTrigger);
    auto* mover = Circle("Mover", {0, 0}, 0.5f, c.moverTrigger, true);
    // The centres are 0.5 apart and the radii add up to 1, so the pair overlaps in the first step
    // whatever the flags are.
    auto* other = Circle("Other", {0.5f, 0}, 0.5f, c.otherTrigger);
    Recorder* m = Record(mover);
    Recorder* o = Record(other);
    Step();
    EXPECT_EQ(m->Summary(), std::string(c.expected) + ":Other");
    EXPECT_EQ(o->Summary(), std::string(c.expected) + ":Mover");
    tw::GameObject::Destroy(mover);
    tw::GameObject::Destroy(other);
    // Runs a step without the old pair before the next case builds objects of the same names.
    Step();
  }
}

TEST_F(PhysicsEvents, OnlyPairsWithARigidbodyMeetAndNeverWithinOneRigidbody) {
  // Two static shapes overlap: nothing.
  Recorder* s1 = Record(Box("Static1", {0, 0}, {1, 1}));
  // Overlaps Static1 by half its width, and as a trigger it would report the meeting if two
  // colliders without a Rigidbody could form a pair.
  Recorder* s2 = Record(Box("Static2", {0.5f, 0}, {1, 1}, true));
  // A body with a trigger child: the child belongs to the parent's Rigidbody, so the two never meet,
  // but the child meets the static boxes.
  auto* body = Circle("Body", {10, 0}, 0.5f, false, true);
  // Placed at the parent's centre and larger than the parent, so the two overlap all the time.
  // Their silence below comes from sharing a Rigidbody, not from distance.
  auto* sensor = Circle("Sensor", {0, 0}, 1.0f, true, false, body);
  Recorder* b = Record(body);
  Recorder* sn = Record(sensor);
  Step(2);
  EXPECT_TRUE(s1->calls.empty());
  EXPECT_TRUE(s2->calls.empty());
  EXPECT_TRUE(b->calls.empty());
  EXPECT_TRUE(sn->calls.empty());
  EXPECT_EQ(sensor->GetComponent<tw::Collider>()->AttachedRigidbody(), body->GetComponent<tw::Rigidbody>());

  // Moving the parent carries the sensor along, and both now overlap both static boxes.
  MoveTo(body, {0.2f, 0});
  Step();
  EXPECT_EQ(sn->Summary(), "TriggerEnter:Static1,TriggerEnter:Static2");
  // Events go to the object whose collider touches: the sensor's meetings don't show up here. The
  // body itself is solid, so the solid box gives a collision and the trigger box a trigger event.
  EXPECT_EQ(b->Summary(), "CollisionEnter:Static1,TriggerEnter:Static2");

  // Without the Rigidbody the whole group is static and goes quiet.
  body->GetComponent<tw::Rigidbody>()->SetEnabled(false);
  b->calls.clear();
  sn->calls.clear();
  Step();
  // The contact with Static1 ended as well, but the end of a solid contact leaves no call in the
  // log.
  EXPECT_EQ(b->Summary(), "TriggerExit:Static2");  // both colliders still on: a real exit
  EXPECT_EQ(sn->Summary(), "TriggerExit:Static1,TriggerExit:Static2");
  // A disabled Rigidbody no longer counts as the owner of its children's colliders.
  EXPECT_EQ(sensor->GetComponent<tw::Collider>()->AttachedRigidbody(), nullptr);
}

TEST_F(PhysicsEvents, TwoRigidbodiesMeet) {
  Recorder* a = Record(Circle("A", {0, 0}, 0.5f, false, true));
  Recorder* b = Record(Circle("B", {0.9f, 0}, 0.5f, false, true));
  // The centres are 0.9 apart with radii of 0.5 each, an overlap of 0.1.
  Step();
  EXPECT_EQ(a->Summary(), "CollisionEnter:B");
  EXPECT_EQ(b->Summary(), "CollisionEnter:A");
}

// Switched off while touching: the pair ends without an exit; switched back on, it enters afresh.
TEST_F(PhysicsEvents, SwitchedOffColliderStopsItsEventsWithoutExit) {
  // Covers both sides of the pair, and both ways of going quiet: the collider's own switch and an
  // inactive object, once through the parent.
  enum class How { DisableMover, DisableArea, DeactivateMover, DeactivateAreaParent };
  for (How how : {How::DisableMover, How::DisableArea, How::DeactivateMover, How::DeactivateAreaParent}) {
    SCOPED_TRACE(static_cast<int>(how));
    auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
    auto* holder = tw::GameObject::Create("Holder");
    auto* area = Box("Area", {0, 0}, {2, 2}, true, false, holder);
    Recorder* m = Record(mover);
    Recorder* a = Record(area);
    Step(2);
    // The pair has to be touching before the switch, or the silence afterwards would prove
    // nothing.
    ASSERT_EQ(m->Summary(), "TriggerEnter:Area,TriggerStay:Area");

    // The same switch is used in both directions, so each case is undone by exactly what it did.
    auto setOn = [&](bool on) {
      switch (how) {
        case How::DisableMover: mover->GetComponent<tw::Collider>()->SetEnabled(on); break;
        case How::DisableArea: area->GetComponent<tw::Collider>()->SetEnabled(on); break;
        case How::DeactivateMover: mover->SetActive(on); break;
        case How::DeactivateAreaParent: holder->SetActive(on); break;
      }
    };
    setOn(false);
    m->calls.clear();
    a->calls.clear();
    Step(3);
    EXPECT_TRUE(m->calls.empty()) << m->Summary();
    EXPECT_TRUE(a->calls.empty()) << a->Summary();
    // The pair is forgotten, not merely kept quiet. That is why switching back on gives an enter
    // and not a stay.
    EXPECT_EQ(physics.TouchingPairCount(), 0u);

    setOn(true);
    Step();
    EXPECT_EQ(m->Summary(), "TriggerEnter:Area");
    EXPECT_EQ(a->Summary(), "TriggerEnter:Mover");
    tw::GameObject::Destroy(mover);
    tw::GameObject::Destroy(holder);
    Step();
  }
}

TEST_F(PhysicsEvents, ColliderThatStartsInactiveOrDisabledFiresNothing) {
  auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
  auto* sleeping = Box("Inactive", {0, 0}, {2, 2});
  sleeping->SetActive(false);
  auto* off = Box("Disabled", {0, 0}, {2, 2});
  off->GetComponent<tw::Collider>()->SetEnabled(false);
  Recorder* m = Record(mover);
  Step(3);
  EXPECT_TRUE(m->calls.empty()) << m->Summary();
  // Both boxes lie over the mover, yet the mover's body is the single one in play.
  EXPECT_EQ(physics.ActiveBodyCount(), 1u);
}

// The area's collider stays switched on and merely loses its shape. That counts as moving apart,
// so the exit is sent, whereas switching a collider off ends the pair without one.
TEST_F(PhysicsEvents, ShrinkingAwayIsARealExit) {
  auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
  auto* area = Box("Area", {0, 0}, {2, 2}, true);
  Recorder* m = Record(mover);
  Step();
  area->transform().SetLocalScale({0, 0, 1});  // no shape at all
  Step();
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area,TriggerExit:Area");
}

TEST_F(PhysicsEvents, ExitsOfAStepComeBeforeItsEnters) {
  // Created in the order Next, Mover, Previous, so pair order alone would put the enter first.
  auto* next = Box("Next", {2, 0}, {2, 2}, true);
  auto* mover = Circle("Mover", {-1.5f, 0}, 0.4f, false, true);
  Box("Previous", {-2, 0}, {2, 2}, true);
  (void)next;
  Recorder* m = Record(mover);
  Step();
  // One jump from inside Previous, which spans -3 to -1, to inside Next, which spans 1 to 3. Both
  // changes fall into the same step, so their order can be compared.
  MoveTo(mover, {1.5f, 0});
  Step();
  EXPECT_EQ(m->Summary(), "TriggerEnter:Previous,TriggerExit:Previous,TriggerEnter:Next");
}

TEST_F(PhysicsEvents, HooksReachEveryComponentOfTheObjectOnly) {
  auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
  Recorder* first = Record(mover);
  Recorder* disabled = Record(mover);
  disabled->SetEnabled(false);
  // Has no collider of its own. Being a child of the touching object is not enough to receive its
  // hooks.
  Recorder* child = Record(tw::GameObject::Create("Child", mover));
  Box("Area", {0, 0}, {2, 2}, true);
  Step();
  EXPECT_EQ(first->Summary(), "TriggerEnter:Area");
  EXPECT_EQ(disabled->Summary(), "TriggerEnter:Area");  // so it can switch itself on in response
  EXPECT_TRUE(child->calls.empty());
}

TEST_F(PhysicsEvents, PausedGameClockStepsNothing) {
  Recorder* m = Record(Circle("Mover", {0, 0}, 0.5f, false, true));
  Box("Area", {0, 0}, {2, 2}, true);
  Step();
  rt.SetTimeScale(0);
  // No stay is sent while the time scale is 0. The pair is still remembered, so the step after
  // resuming gives a stay and not a second enter.
  Step(5);
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area");
  rt.SetTimeScale(1);
  Step();
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area,TriggerStay:Area");
}

TEST_F(PhysicsEvents, StepsOnceAFrameEvenWhenAddedAsASystemAgain) {
  rt.AddSystem(tw::Phase::Physics, &physics);
  Recorder* m = Record(Circle("Mover", {0, 0}, 0.5f, false, true));
  Box("Area", {0, 0}, {2, 2}, true);
  Step(2);
  // Two frames must mean two steps; stepping once per registration would give four, with extra
  // stays in the log.
  EXPECT_EQ(physics.StepCount(), 2);
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area,TriggerStay:Area");
}

// Shapes touch where they are, without Box2D's 0.01 polygon skin.
TEST_F(PhysicsEvents, ShapesTouchExactly) {
  struct Case {
    float gap;  // between the circle and the box face; negative overlaps
    bool touching;
  };
  // Both gaps are smaller than the skin of 0.01. If the skin counted, the circles 0.003 away would
  // touch as well.
  for (Case c : {Case{0.003f, false}, Case{-0.003f, true}}) {
    SCOPED_TRACE(c.gap);
    // Half the wall's height plus the radius puts the circle exactly on the face; the gap then
    // moves it to 1.503 or 1.497.
    auto* mover = Circle("Mover", {0, 1.0f + 0.5f + c.gap}, 0.5f, false, true);
    auto* wall = Box("Wall", {0, 0}, {4, 2});
    // A flat line without thickness, so the radius alone gives the touching height. It spans 8 to
    // 12, well away from the wall, which ends at 2.
    auto* edge = Edge("Edge", {10, 0}, {{-2, 0}, {2, 0}});
    auto* edgeMover = Circle("EdgeMover", {10, 0.5f + c.gap}, 0.5f, false, true);
    Recorder* m = Record(mover);
    Recorder* e = Record(edgeMover);
    Step();
    EXPECT_EQ(m->Count("CollisionEnter"), c.touching ? 1 : 0);
    EXPECT_EQ(e->Count("CollisionEnter"), c.touching ? 1 : 0);
    for (auto* g : {mover, wall, edge, edgeMover}) tw::GameObject::Destroy(g);
    Step();
  }
}

TEST_F(PhysicsEvents, ChangingTriggerWhileTouchingSwitchesTheEventKind) {
  auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
  auto* area = Box("Area", {0, 0}, {2, 2}, true);
  Recorder* m = Record(mover);
  Step();
  area->GetComponent<tw::Collider>()->SetIsTrigger(false);
  // The trigger pair is closed before the solid one opens, so a listener never sees both at once.
  // The remaining step gives the stay.
  Step(2);
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area,TriggerExit:Area,CollisionEnter:Area,CollisionStay:Area");
}

TEST(PhysicsWorldLife, WorldMadeAfterTheCollidersTakesThemOver) {
  tw::Runtime rt;
  tw::GameObject* mover = tw::GameObject::Create("Mover");
  mover->AddComponent<tw::CircleCollider>();
  mover->AddComponent<tw::Rigidbody>();
  auto* m = mover->AddComponent<Recorder>();
  tw::GameObject::Create("Area")->AddComponent<tw::BoxCollider>()->SetIsTrigger(true);

  // Both colliders exist already and overlap at the origin, so the new world has to find them by
  // itself instead of waiting for them to be added.
  tw::PhysicsWorld physics(rt);
  EXPECT_EQ(physics.ColliderCount(), 2u);
  rt.Frame(1.0f / 60);
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area");
}

// Either may go first; a later world takes over colliders left behind by the earlier one.
TEST(PhysicsWorldLife, WorldAndRuntimeMayEndInEitherOrder) {
  {
    // Held by plain pointer so that the runtime can be deleted while the world still exists.
    auto* rt = new tw::Runtime;
    auto physics = std::make_unique<tw::PhysicsWorld>(*rt);
    tw::GameObject::Create("A")->AddComponent<tw::CircleCollider>();
    rt->Frame(1.0f / 60);
    delete rt;  // objects go while the world still stands
    // Colliders sign off from the world as they are destroyed, so it holds no pointers to dead
    // objects when it ends in turn.
    EXPECT_EQ(physics->ColliderCount(), 0u);
    physics.reset();
  }
  {
    tw::Runtime rt;
    auto physics = std::make_unique<tw::PhysicsWorld>(rt);
    tw::GameObject* a = tw::GameObject::Create("A");
    a->AddComponent<tw::CircleCollider>();
    a->AddComponent<tw::Rigidbody>();
    auto* rec = a->AddComponent<Recorder>();
    tw::GameObject::Create("B")->AddComponent<tw::CircleCollider>();
    rt.Frame(1.0f / 60);
    physics.reset();  // the world goes first
    // A frame without any physics world must run and add nothing to the log.
    rt.Frame(1.0f / 60);
    tw::PhysicsWorld again(rt);
    EXPECT_EQ(again.ColliderCount(), 2u);
    rt.Frame(1.0f / 60);
    // The second enter comes from the new world, which knows nothing of the earlier contact. No
    // stay bridges the two worlds.
    EXPECT_EQ(rec->Summary(), "CollisionEnter:B,CollisionEnter:B");
  }
}

}  // namespace
