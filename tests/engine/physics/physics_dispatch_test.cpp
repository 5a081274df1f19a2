// Hooks that destroy, switch off or create things while the step's events are being handed out.
#include "physics_test_scene.h"

namespace {

using physics_test::HookCall;
using physics_test::PhysicsScene;
using physics_test::Recorder;
using tw::Vec2;

using PhysicsDispatch = PhysicsScene;

TEST_F(PhysicsDispatch, DestroyingItsOwnObjectInsideItsCollisionHook) {
  auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
  std::vector<HookCall> first, second;
  Recorder* m = Record(mover);
  m->sink = &first;
  Record(mover)->sink = &second;  // a second component on the same object
  auto* wall = Box("Wall", {0, 0}, {2, 2});
  auto* area = Box("Area", {0, 0}, {3, 3}, true);
  Recorder* w = Record(wall);
  Recorder* a = Record(area);
  m->react = [&](const HookCall&) { tw::GameObject::Destroy(mover); };
  Step();
  // The first hook call destroyed the mover: its other component and both partners heard nothing
  // more about it, in this step or later.
  EXPECT_EQ(first.size(), 1u);
  EXPECT_TRUE(second.empty());
  EXPECT_TRUE(w->calls.empty()) << w->Summary();
  EXPECT_TRUE(a->calls.empty()) << a->Summary();
  Step(2);
  EXPECT_TRUE(w->calls.empty());
  EXPECT_TRUE(a->calls.empty());
  EXPECT_EQ(physics.ColliderCount(), 2u);
  EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

TEST_F(PhysicsDispatch, DestroyingOrSwitchingOffTheOtherInsideAHook) {
  enum class How { Destroy, Deactivate, DisableCollider };
  for (How how : {How::Destroy, How::Deactivate, How::DisableCollider}) {
    SCOPED_TRACE(static_cast<int>(how));
    auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
    auto* pickup = Circle("Pickup", {0.5f, 0}, 0.3f);
    auto* pickup2 = Circle("Pickup2", {-0.5f, 0}, 0.3f);
    std::vector<HookCall> pickupCalls;
    Recorder* m = Record(mover);
    Record(pickup)->sink = &pickupCalls;
    Record(pickup2)->sink = &pickupCalls;
    // Like collecting a pickup: the first contact takes it out of play.
    m->react = [&](const HookCall& call) {
      tw::GameObject* other = tw::GameObject::Find(call.other);
      if (how == How::Destroy) tw::GameObject::Destroy(other);
      if (how == How::Deactivate) other->SetActive(false);
      if (how == How::DisableCollider) other->GetComponent<tw::Collider>()->SetEnabled(false);
    };
    Step(3);
    EXPECT_EQ(m->Summary(), "CollisionEnter:Pickup,CollisionEnter:Pickup2");
    EXPECT_TRUE(pickupCalls.empty());  // taken out before their own turn
    tw::GameObject::Destroy(mover);
    if (how != How::Destroy) {  // destroyed ones are gone already
      tw::GameObject::Destroy(pickup);
      tw::GameObject::Destroy(pickup2);
    }
    Step();
  }
}

TEST_F(PhysicsDispatch, CreatingAndMovingThingsInsideAHook) {
  auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
  Box("Area", {0, 0}, {2, 2}, true);
  Recorder* m = Record(mover);
  Recorder* spawnedRecorder = nullptr;
  m->react = [&](const HookCall& call) {
    if (call.kind != "TriggerEnter" || spawnedRecorder) return;
    // A new trigger right here and a new component on the receiving object.
    tw::GameObject* spawned = Circle("Spawned", {0, 0}, 0.5f, true);
    spawnedRecorder = Record(spawned);
    Record(mover);
    MoveTo(mover, {0.1f, 0});
  };
  Step();
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area");
  Step();
  EXPECT_EQ(m->Summary(), "TriggerEnter:Area,TriggerStay:Area,TriggerEnter:Spawned");
  ASSERT_NE(spawnedRecorder, nullptr);
  EXPECT_EQ(spawnedRecorder->Summary(), "TriggerEnter:Mover");
}

// Frees every object at once from inside a hook (the hook returns without touching itself).
class SceneWiper : public tw::Component {
 public:
  static inline int wipes = 0;
  void OnTriggerEnter(tw::Collider&) override {
    ++wipes;
    tw::Runtime::Current().DestroyAll();
  }
};

TEST_F(PhysicsDispatch, DestroyingTheWholeSceneInsideAHook) {
  auto* mover = Circle("Mover", {0, 0}, 0.5f, false, true);
  for (int i = 0; i < 4; ++i) Box("Area", {0, 0}, {2, 2}, true);
  mover->AddComponent<SceneWiper>();
  SceneWiper::wipes = 0;
  Step(2);
  EXPECT_EQ(SceneWiper::wipes, 1);
  EXPECT_EQ(physics.ColliderCount(), 0u);
  EXPECT_EQ(physics.TouchingPairCount(), 0u);
}

TEST_F(PhysicsDispatch, RelativeVelocityFollowsHowTheObjectsMoved) {
  auto* mover = Circle("Mover", {0, 1.6f}, 0.5f, false, true);
  auto* wall = Box("Wall", {0, 0}, {4, 2});
  Recorder* m = Record(mover);
  Recorder* w = Record(wall);
  Step();
  MoveTo(mover, {0.1f, 1.45f});  // 0.1 right and 0.15 down in one 1/60 s step
  Step();
  ASSERT_EQ(m->Summary(), "CollisionEnter:Wall");
  Vec2 v = m->calls[0].collision.relativeVelocity;
  EXPECT_NEAR(v.x, -6, 1e-2);
  EXPECT_NEAR(v.y, 9, 1e-2);
  EXPECT_NEAR(w->calls[0].collision.relativeVelocity.y, -9, 1e-2);
  EXPECT_NEAR(mover->GetComponent<tw::Rigidbody>()->Velocity().y, -9, 1e-2);
}

}  // namespace
