// Small scenes for the physics tests: a runtime with its physics world, shapes, and a hook recorder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

/// One hook call as a component saw it.
struct HookCall {
  std::string kind;   // "TriggerEnter", "TriggerStay", "TriggerExit", "CollisionEnter", "CollisionStay"
  std::string other;  // name of the other collider's object
  int step = 0;
  tw::Collision collision;  // collisions only; pointers valid during the call only
};

/// Records every physics hook its object gets; `react` runs inside the hook.
class Recorder : public tw::Component {
 public:
  std::vector<HookCall> calls;
  std::function<void(const HookCall&)> react;
  /// Also logs here when set: outlives a recorder whose object is destroyed.
  std::vector<HookCall>* sink = nullptr;

  void OnTriggerEnter(tw::Collider& other) override { Log("TriggerEnter", other, nullptr); }
  void OnTriggerStay(tw::Collider& other) override { Log("TriggerStay", other, nullptr); }
  void OnTriggerExit(tw::Collider& other) override { Log("TriggerExit", other, nullptr); }
  void OnCollisionEnter(const tw::Collision& c) override { Log("CollisionEnter", *c.other, &c); }
  void OnCollisionStay(const tw::Collision& c) override { Log("CollisionStay", *c.other, &c); }

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& c : calls) n += c.kind == kind;
    return n;
  }
  /// "Kind:Other" of every call, comma-separated.
  std::string Summary() const {
    std::string s;
    for (const auto& c : calls) s += (s.empty() ? "" : ",") + c.kind + ":" + c.other;
    return s;
  }

 private:
  void Log(const char* kind, tw::Collider& other, const tw::Collision* c) {
    HookCall call{kind, other.gameObject().Name(), tw::PhysicsWorld::Current().StepCount(), {}};
    if (c) call.collision = *c;
    calls.push_back(call);
    if (sink) sink->push_back(call);
    if (react) react(call);
  }
};

/// A runtime and its physics world, torn down in the right order.
class PhysicsScene : public ::testing::Test {
 protected:
  tw::Runtime rt;
  tw::PhysicsWorld physics{rt};

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.Frame(1.0f / 60);
  }

  static tw::GameObject* Circle(const char* name, tw::Vec2 at, float radius, bool trigger = false,
                                bool rigid = false, tw::GameObject* parent = nullptr) {
    tw::GameObject* g = tw::GameObject::Create(name, parent);
    g->transform().SetLocalPosition({at, 0});
    auto* c = g->AddComponent<tw::CircleCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    if (rigid) g->AddComponent<tw::Rigidbody>();
    return g;
  }
  static tw::GameObject* Box(const char* name, tw::Vec2 at, tw::Vec2 size, bool trigger = false,
                             bool rigid = false, tw::GameObject* parent = nullptr) {
    tw::GameObject* g = tw::GameObject::Create(name, parent);
    g->transform().SetLocalPosition({at, 0});
    auto* c = g->AddComponent<tw::BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    if (rigid) g->AddComponent<tw::Rigidbody>();
    return g;
  }
  static tw::GameObject* Edge(const char* name, tw::Vec2 at, std::vector<tw::Vec2> points,
                              bool rigid = false) {
    tw::GameObject* g = tw::GameObject::Create(name);
    g->transform().SetLocalPosition({at, 0});
    g->AddComponent<tw::EdgeCollider>()->SetPoints(std::move(points));
    if (rigid) g->AddComponent<tw::Rigidbody>();
    return g;
  }
  static Recorder* Record(tw::GameObject* g) { return g->AddComponent<Recorder>(); }
  static void MoveTo(tw::GameObject* g, tw::Vec2 at) { g->transform().SetPosition(at); }
};

}  // namespace physics_test
