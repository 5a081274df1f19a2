// The physics step over Box2D: bodies follow their objects, contacts never push, hooks run afterwards.
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>

#include "engine/core/game_object.h"
#include "engine/core/index_bits.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_geometry.h"

namespace tw {

namespace sg = shape_geometry;

namespace {

PhysicsWorld* g_current = nullptr;

// Box2D keeps a fixture's user data as an integer.
// NOLINTNEXTLINE(performance-no-int-to-ptr)
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Box2D re-enables a contact at every update, so solid contacts are switched off at every step.
class NoResponse final : public b2ContactListener {
 public:
  void PreSolve(b2Contact* contact, const b2Manifold*) override { contact->SetEnabled(false); }
};

}  // namespace

struct PhysicsWorld::Impl {
  // Colliders of the same Rigidbody never meet. Two static ones never reach here: Box2D skips pairs
  // of static bodies itself.
  class SameBodyFilter final : public b2ContactFilter {
   public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
      int ga = ColliderOf(a)->groupId_, gb = ColliderOf(b)->groupId_;
      return ga == 0 || ga != gb;
    }
  };

  struct QueryHit {
    float z;
    uint32_t serial;
    Collider* collider;
  };

  b2World world{b2Vec2(0, 0)};
  NoResponse listener;
  SameBodyFilter filter;
  ContactTracker tracker;
  std::vector<Collider*> colliders;
  // A bit per slot of `colliders`: live, or with a body still to switch off. Most colliders are
  // parked level copies, so the step and the point queries visit only these, in slot order.
  IndexBits awake;
  std::vector<Rigidbody*> rigidbodies;
  uint32_t rigidbodyChanges = 0;  // counts Rigidbodies coming and going
  mutable std::vector<QueryHit> queryScratch;
  uint32_t nextSerial = 1;
  size_t activeBodies = 0;
  int steps = 0;
  int lastFrame = -1;

  Impl() {
    world.SetAllowSleeping(false);  // a body moved only by SetTransform would fall asleep and go quiet
    world.SetContinuousPhysics(false);
    world.SetContactListener(&listener);
    world.SetContactFilter(&filter);
    colliders.reserve(256);
    awake.Grow(256);
    rigidbodies.reserve(16);
    queryScratch.reserve(16);
  }

  Rigidbody* RigidbodyOf(const GameObject& obj) const {
    if (rigidbodies.empty()) return nullptr;
    for (const GameObject* g = &obj; g; g = g->Parent())
      for (Rigidbody* rb : rigidbodies)
        if (&rb->gameObject() == g && !rb->IsDestroying()) return rb;
    return nullptr;
  }

  void SetAwake(uint32_t slot, bool on) { awake.Set(slot, on); }
  bool IsAwake(uint32_t slot) const { return awake.Test(slot); }
  // Calls f(collider) for every awake slot, in slot order; f may put the slot to sleep.
  template <class F>
  void ForAwake(F&& f) const {
    awake.ForEachSet([this, &f](size_t slot) { f(*colliders[slot]); });
  }

  // Most colliders stand still: with the same placement, the same Rigidbodies and the same shape as
  // at the last sync, SyncCollider would find the body as it is. Then only the velocity is taken.
  bool PassOver(Collider& c, float dt) const {
    if (!c.synced_ || c.gameObject().transform().PlacementVersion() != c.syncedPlacement_ ||
        rigidbodyChanges != c.syncedRigidbodies_ || c.shapeDirty_ || (c.groupId_ != 0 && !c.attached_.Get()))
      return false;
    c.velocity_ = c.hasSample_ ? (c.lastPosition_ - c.lastPosition_) / dt : Vec2{};
    c.hasSample_ = true;
    return true;
  }
  void SyncCollider(Collider& c, float dt);
  void Park(Collider& c);
  void Unpark(Collider& c);
  void BuildFixtures(Collider& c, const Affine& shapeMap);
  void CollectContacts();
};

// ---- bodies --------------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncCollider(Collider& c, float dt) {
  if (!c.IsLive()) {
    if (c.body_ && c.body_->IsEnabled()) Park(c);
    return;
  }
  const Transform& t = c.transform();
  const uint32_t placement = t.PlacementVersion();
  if (c.parked_) Unpark(c);
  const sg::BodyPose pose = sg::SplitPose(t.LocalToWorld());
  Rigidbody* rb = RigidbodyOf(c.gameObject());
  const int group = rb ? rb->InstanceId() : 0;
  const b2BodyType type = rb ? b2_dynamicBody : b2_staticBody;
  c.attached_ = rb;

  if (!c.body_) {
    // Every moving body is dynamic: Box2D makes no contacts between a kinematic body and a static one.
    b2BodyDef def;
    def.type = type;
    def.position = ToB2(pose.position);
    def.angle = pose.radians;
    def.allowSleep = false;
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.groupId_ = group;
    c.body_ = world.CreateBody(&def);
    c.shapeDirty_ = true;
  } else {
    if (group != c.groupId_) {
      c.groupId_ = group;
      for (b2Fixture* f = c.body_->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
    if (c.body_->GetType() != type) c.body_->SetType(type);
    const b2Transform& xf = c.body_->GetTransform();
    if (xf.p.x != pose.position.x || xf.p.y != pose.position.y || c.body_->GetAngle() != pose.radians)
      c.body_->SetTransform(ToB2(pose.position), pose.radians);
    if (!c.body_->IsEnabled()) c.body_->SetEnabled(true);
  }
  const bool rebuild = c.shapeDirty_ || !sg::SameShapeMap(pose.shapeMap, c.builtMap_);
  if (rebuild) BuildFixtures(c, pose.shapeMap);
  if (c.body_->GetFixtureList()) ++activeBodies;

  c.velocity_ = c.hasSample_ ? (pose.position - c.lastPosition_) / dt : Vec2{};
  c.lastPosition_ = pose.position;
  c.hasSample_ = true;
  c.synced_ = !rebuild || sg::SameShapeMap(c.builtMap_, c.builtMap_);  // false only with a NaN
  c.syncedPlacement_ = placement;
  c.syncedRigidbodies_ = rigidbodyChanges;
}

// Box2D walks every body of the world several times a step, switched off or not, so the bodies of
// parked colliders are given back. A body whose shape is to be built anew stays (switched off): its
// old fixtures are part of what switching it on again does.
void PhysicsWorld::Impl::Park(Collider& c) {
  c.synced_ = false;
  if (c.shapeDirty_) {
    c.body_->SetEnabled(false);
    return;
  }
  c.parkedPosition_ = FromB2(c.body_->GetPosition());
  c.parkedAngle_ = c.body_->GetAngle();
  world.DestroyBody(c.body_);
  c.body_ = nullptr;
  c.parked_ = true;
}

// The body as it was when parked, switched off, with the same fixtures made in the same order: when
// it is switched on, Box2D's broad phase gets the same proxies in the same order as if the body had
// stayed, so pairs and contacts come out as before, to the bit.
void PhysicsWorld::Impl::Unpark(Collider& c) {
  b2BodyDef def;
  def.type = c.groupId_ != 0 ? b2_dynamicBody : b2_staticBody;
  def.position = ToB2(c.parkedPosition_);
  def.angle = c.parkedAngle_;
  def.allowSleep = false;
  def.gravityScale = 0;
  def.fixedRotation = true;
  def.enabled = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.body_ = world.CreateBody(&def);
  c.parked_ = false;
  BuildFixtures(c, c.builtMap_);
}

void PhysicsWorld::Impl::BuildFixtures(Collider& c, const Affine& m) {
  while (b2Fixture* f = c.body_->GetFixtureList()) c.body_->DestroyFixture(f);
  c.builtMap_ = m;
  c.shapeDirty_ = false;

  b2FixtureDef def;
  def.isSensor = c.IsTrigger();
  def.density = 0;
  def.friction = 0;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  // Box2D pads polygons and edges with a skin of 0.01; without it shapes touch exactly where they
  // are drawn. Nothing is solved, so the skin's only use (stable stacking) does not arise.
  auto addSegment = [&](Vec2 a, Vec2 b) {
    if (!((b - a).Length() >= sg::MinFeature)) return;
    b2EdgeShape edge;
    edge.SetTwoSided(ToB2(a), ToB2(b));
    edge.m_radius = 0;
    def.shape = &edge;
    c.body_->CreateFixture(&def);
  };

  switch (c.Shape()) {
    case ColliderShape::Circle: {
      const auto& circle = static_cast<const CircleCollider&>(c);
      sg::MappedCircle mc = sg::MapCircle(m, c.Offset(), circle.Radius());
      if (!(mc.radius > 0)) return;
      b2CircleShape shape;
      shape.m_p = ToB2(mc.center);
      shape.m_radius = mc.radius;
      def.shape = &shape;
      c.body_->CreateFixture(&def);
      return;
    }
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(c);
      Vec2 q[4];
      sg::MapBox(m, c.Offset(), box.Size(), box.Angle(), q);
      if (!sg::IsSolidQuad(q)) {
        Vec2 a, b;
        sg::LongestDiagonal(q, a, b);
        addSegment(a, b);
        return;
      }
      b2Vec2 pts[4] = {ToB2(q[0]), ToB2(q[1]), ToB2(q[2]), ToB2(q[3])};
      b2PolygonShape shape;
      shape.Set(pts, 4);  // takes the hull, so mirrored (clockwise) corners are fine
      shape.m_radius = 0;
      def.shape = &shape;
      c.body_->CreateFixture(&def);
      return;
    }
    case ColliderShape::Edge: {
      const auto& edge = static_cast<const EdgeCollider&>(c);
      const std::vector<Vec2>& p = edge.Points();
      for (size_t i = 1; i < p.size(); ++i)
        addSegment(m.Apply(p[i - 1] + c.Offset()), m.Apply(p[i] + c.Offset()));
      return;
    }
  }
}

// ---- contacts ------------------------------------------------------------------------------------

void PhysicsWorld::Impl::CollectContacts() {
  tracker.BeginStep();
  for (b2Contact* ct = world.GetContactList(); ct; ct = ct->GetNext()) {
    if (!ct->IsTouching()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    Collider* a = ColliderOf(fa);
    Collider* b = ColliderOf(fb);
    const bool trigger = fa->IsSensor() || fb->IsSensor();
    Vec2 points[b2_maxManifoldPoints];
    int count = 0;
    Vec2 normal;
    if (!trigger) {
      b2WorldManifold wm;
      ct->GetWorldManifold(&wm);
      count = ct->GetManifold()->pointCount;
      for (int i = 0; i < count; ++i) points[i] = FromB2(wm.points[i]);
      normal = FromB2(wm.normal);  // from Box2D's fixture A to B
    }
    if (a->serial_ > b->serial_) {
      std::swap(a, b);
      normal = -normal;
    }
    tracker.Add(a, b, trigger, points, count, normal);
  }
}

// ---- world ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
  assert(!g_current && "only one PhysicsWorld may exist at a time");
  g_current = this;
  runtime_.AddSystem(Phase::Physics, this);

  // Take over what was made before the world.
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  for (const auto* roots : {&runtime.SceneRoots(), &runtime.KeptRoots()}) {
    for (const auto& root : *roots) {
      root->GetComponentsInChildren<Collider>(colliders, true);
      root->GetComponentsInChildren<Rigidbody>(bodies, true);
    }
  }
  for (Collider* c : colliders)
    if (c->seenCreate_ && !c->world_) Register(c);
  for (Rigidbody* rb : bodies)
    if (rb->on_ && !rb->world_) AddRigidbody(rb);
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : impl_->colliders) {
    c->world_ = nullptr;
    c->body_ = nullptr;  // freed with the Box2D world
    c->parked_ = false;
    c->synced_ = false;
  }
  for (Rigidbody* rb : impl_->rigidbodies) rb->world_ = nullptr;
  if (Runtime::TryCurrent() == &runtime_) runtime_.RemoveSystem(this);
  if (g_current == this) g_current = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
  assert(g_current && "no PhysicsWorld exists: make one for the runtime first");
  return *g_current;
}

PhysicsWorld* PhysicsWorld::TryCurrent() { return g_current; }

void PhysicsWorld::Register(Collider* c) {
  Impl& im = *impl_;
  c->world_ = this;
  c->serial_ = im.nextSerial++;
  c->worldIndex_ = static_cast<uint32_t>(im.colliders.size());
  c->shapeDirty_ = true;
  c->hasSample_ = false;
  c->synced_ = false;
  c->parked_ = false;
  im.colliders.push_back(c);
  im.awake.Grow(im.colliders.size());
  im.SetAwake(c->worldIndex_, true);
}

void PhysicsWorld::Unregister(Collider* c) {
  Impl& im = *impl_;
  im.tracker.Forget(c);
  if (c->body_) im.world.DestroyBody(c->body_);
  c->body_ = nullptr;
  c->parked_ = false;
  c->synced_ = false;
  auto& list = im.colliders;
  const uint32_t at = c->worldIndex_;
  const auto last = static_cast<uint32_t>(list.size() - 1);
  assert(at < list.size() && list[at] == c);
  im.SetAwake(at, im.IsAwake(last));
  im.SetAwake(last, false);
  list[at] = list.back();
  list[at]->worldIndex_ = at;
  list.pop_back();
  c->world_ = nullptr;
}

void PhysicsWorld::Wake(Collider* c) { impl_->SetAwake(c->worldIndex_, true); }

void PhysicsWorld::Unpark(Collider* c) { impl_->Unpark(*c); }

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
  rb->world_ = this;
  rb->hasSample_ = false;
  impl_->rigidbodies.push_back(rb);
  ++impl_->rigidbodyChanges;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
  std::erase(impl_->rigidbodies, rb);
  rb->world_ = nullptr;
  ++impl_->rigidbodyChanges;
}

void PhysicsWorld::Step(const FrameTime& time) {
  const float dt = time.deltaTime;
  Impl& im = *impl_;
  // A second registration would step twice a frame and turn every enter into an enter and a stay.
  if (!(dt > 0) || time.frameCount == im.lastFrame) return;
  im.lastFrame = time.frameCount;
  ++im.steps;

  for (Rigidbody* rb : im.rigidbodies) {
    Vec2 p = rb->transform().Position().xy();
    rb->velocity_ = rb->hasSample_ ? (p - rb->lastPosition_) / dt : Vec2{};
    rb->lastPosition_ = p;
    rb->hasSample_ = true;
  }
  im.activeBodies = 0;
  im.ForAwake([&im, dt](Collider& c) {
    if (c.IsLive()) {
      if (im.PassOver(c, dt)) {
        if (c.body_->GetFixtureList()) ++im.activeBodies;
      } else {
        im.SyncCollider(c, dt);
      }
      return;
    }
    if (c.body_ && c.body_->IsEnabled()) im.SyncCollider(c, dt);
    im.SetAwake(c.worldIndex_, false);
  });

  // Nothing is solved (every solid contact is off), so one iteration of each kind is plenty.
  im.world.Step(dt, 1, 1);

  // Box2D is unlocked again: hooks may create, move, switch off and destroy freely.
  im.CollectContacts();
  im.tracker.Dispatch();
}

void PhysicsWorld::OverlapPoint(Vec2 worldPoint, std::vector<Collider*>& out) const {
  out.clear();
  auto& hits = impl_->queryScratch;
  hits.clear();
  impl_->ForAwake([&hits, worldPoint](Collider& c) {
    if (c.IsLive() && c.OverlapPoint(worldPoint)) hits.push_back({c.transform().Position().z, c.serial_, &c});
  });
  std::sort(hits.begin(), hits.end(), [](const Impl::QueryHit& a, const Impl::QueryHit& b) {
    return a.z != b.z ? a.z < b.z : a.serial > b.serial;
  });
  for (const auto& h : hits) out.push_back(h.collider);
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vec2 worldPoint) const {
  std::vector<Collider*> out;
  OverlapPoint(worldPoint, out);
  return out;
}

Collider* PhysicsWorld::OverlapPointFront(Vec2 worldPoint) const {
  Collider* best = nullptr;
  float bestZ = 0;
  impl_->ForAwake([&best, &bestZ, worldPoint](Collider& c) {
    if (!c.IsLive() || !c.OverlapPoint(worldPoint)) return;
    const float z = c.transform().Position().z;
    if (!best || z < bestZ || (z == bestZ && c.serial_ > best->serial_)) {
      best = &c;
      bestZ = z;
    }
  });
  return best;
}

size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::ActiveBodyCount() const { return impl_->activeBodies; }
size_t PhysicsWorld::TouchingPairCount() const { return impl_->tracker.TouchingCount(); }
int PhysicsWorld::StepCount() const { return impl_->steps; }

}  // namespace tw
