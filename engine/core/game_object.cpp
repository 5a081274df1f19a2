// Scene objects: hierarchy, activation and the lookups by path.
#include "engine/core/game_object.h"

#include <atomic>
#include <cassert>

#include "engine/core/runtime.h"

namespace tw {
namespace {
// Shared by every runtime (the content checks run one on a worker thread).
std::atomic<uint64_t> g_stamps{0};
}  // namespace

GameObject::GameObject(std::string_view name) : name_(name) {}

GameObject::~GameObject() = default;

// A new object has activeSelf_ set and no components yet, so copying the parent's flag settles its
// active state and there are no hooks to run. The returned pointer does not own the object: the
// parent's child list or the runtime does.
GameObject* GameObject::Create(std::string_view name, GameObject* parent) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<GameObject> obj(new GameObject(name));
  GameObject* raw = obj.get();
  if (parent) {
    raw->parent_ = parent;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(obj));
    parent->NoteShapeChange();
  } else {
    Runtime::Current().AddRoot(std::move(obj));
  }
  return raw;
}

// Writes one fresh number to this object and each ancestor; siblings and descendants keep theirs.
// With Root > A > B, a change at B stamps B, A and Root alike. Adding 1 to the old counter value
// means 0 is never handed out, so it stays the mark of an object not stamped yet.
void GameObject::NoteShapeChange() {
  const uint64_t stamp = g_stamps.fetch_add(1, std::memory_order_relaxed) + 1;
  for (GameObject* g = this; g; g = g->parent_) g->shapeStamp_ = stamp;
}

void GameObject::NoteActiveChange() {
  const uint64_t stamp = g_stamps.fetch_add(1, std::memory_order_relaxed) + 1;
  for (GameObject* g = this; g; g = g->parent_) g->activeStamp_ = stamp;
}

void GameObject::Destroy(GameObject* obj) {
  if (obj) Runtime::Current().RequestDestroy(obj);
}

void GameObject::Destroy(Component* component) {
  if (component) Runtime::Current().RequestDestroy(component);
}

namespace {

// Cuts the first segment off `path`: "Hole/Scale" returns "Hole" and leaves "Scale". Without a
// slash the whole text is returned and `path` becomes empty, which ends the callers' walk.
std::string_view NextSegment(std::string_view& path) {
  size_t slash = path.find('/');
  std::string_view seg = path.substr(0, slash);
  path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  return seg;
}

GameObject* FindInRoots(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view first,
                        std::string_view rest) {
  for (const auto& r : roots) {
    if (r->IsDestroying() || r->Name() != first) continue;
    if (rest.empty()) return r.get();
    // Roots may share a name, so one that lacks the rest of the path does not end the search.
    if (GameObject* g = r->FindChild(rest)) return g;
  }
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::string_view rest = path;
  std::string_view first = NextSegment(rest);
  Runtime& rt = Runtime::Current();
  // Roots of the scene win over kept roots when both match.
  if (GameObject* g = FindInRoots(rt.SceneRoots(), first, rest)) return g;
  return FindInRoots(rt.KeptRoots(), first, rest);
}

// Takes the first live child of the right name at each level and never goes back to try a later
// one of the same name. An empty path gives this object.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    std::string_view seg = NextSegment(path);
    // Doubled slashes are skipped, so "A//B" finds what "A/B" does.
    if (seg.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& ch : at->children_) {
      if (!ch->IsDestroying() && ch->name_ == seg) {
        next = ch.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

GameObject* GameObject::Root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* g = parent_; g; g = g->parent_)
    if (g == ancestor) return true;
  return false;
}

void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Objects below depend on this one only through this flag, so an unchanged value ends the walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    Runtime& rt = Runtime::Current();
    for (const auto& c : components_) rt.NoteSwitchedOn(c.get());
  }
  for (const auto& ch : children_) ch->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool parentActive = !parent_ || parent_->ActiveInHierarchy();
  activeSelf_ = active;
  NoteActiveChange();
  // Flags of the whole subtree are settled before the first hook runs, so a hook that asks any
  // object below gets the new state. Under an inactive parent no hooks follow.
  RefreshActiveInHierarchy();
  if (parentActive && !IsDestroying()) PropagateActive(active);
}

// Runs the hooks for a switch that the flags already show, an object's own components before its
// children.
void GameObject::PropagateActive(bool nowActive) {
  Runtime& rt = Runtime::Current();
  // Index loops: a hook may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsDestroying()) continue;
    if (nowActive) {
      // A component added while its object was inactive is created here, at the first switch on.
      if (!c->created_) {
        if (rt.batchDepth_ == 0) rt.CreateComponent(c);
      } else if (c->enabled_ && !c->enableCalled_) {
        // Set before the hook, so a hook that switches the object off again finds the flag up and
        // OnDisable gets its call.
        c->SetEnableCalled(true);
        c->OnEnable();
      }
    } else {
      if (c->enableCalled_) {
        c->SetEnableCalled(false);
        c->OnDisable();
      }
      rt.StopRoutinesOf(c);
    }
    if (ActiveInHierarchy() != nowActive) return;  // a hook flipped it back and propagated that
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* ch = children_[i].get();
    // A child switched off itself was inactive before and stays so, with everything below it.
    if (ch->activeSelf_ && !ch->IsDestroying()) ch->PropagateActive(nowActive);
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  // Moving under itself or a descendant would make a cycle, and the walks up the parents would
  // never end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  ++structureVersion_;
  // World values depend on the old parent, so they are read before detaching.
  Vec3 pos = transform_.Position();
  float angle = transform_.Angle();
  Vec3 scale = transform_.LossyScale();
  bool wasActive = ActiveInHierarchy();

  std::unique_ptr<GameObject> self = DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    parent->NoteShapeChange();
  } else {
    Runtime::Current().AddRoot(std::move(self));
  }
  RefreshActiveInHierarchy();
  transform_.Moved();
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetAngle(angle);
    Vec3 ps = parent ? parent->transform_.LossyScale() : Vec3::One();
    // Divides out the parent's scale per axis: world scale 2 under a parent of 4 gives local 0.5.
    // A parent axis of 0 cannot be divided by, so the world value is used as it is.
    transform_.SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z});
  }
  bool nowActive = ActiveInHierarchy();
  // Hooks run last, with the object in its new place; a move between two active parents runs none.
  if (wasActive != nowActive && !IsDestroying()) PropagateActive(nowActive);
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  if (!parent_) return Runtime::Current().TakeRoot(this);
  // Must come while parent_ is still set, and stamps the old ancestors.
  parent_->NoteShapeChange();
  auto& sib = parent_->children_;
  for (auto it = sib.begin(); it != sib.end(); ++it) {
    if (it->get() == this) {
      // Ownership is taken out first, since erasing the entry would otherwise delete this object.
      std::unique_ptr<GameObject> self = std::move(*it);
      sib.erase(it);
      parent_ = nullptr;
      return self;
    }
  }
  assert(false && "object missing from its parent's children");
  return nullptr;
}

void GameObject::KeepAcrossScenes() { Runtime::Current().KeepRoot(Root()); }

bool GameObject::IsKeptAcrossScenes() const {
  const GameObject* r = this;
  while (r->parent_) r = r->parent_;
  for (const auto& k : Runtime::Current().KeptRoots())
    if (k.get() == r) return true;
  return false;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  ++structureVersion_;
  NoteShapeChange();
  Runtime& rt = Runtime::Current();
  rt.RegisterComponent(c);
  // In a batch the component is queued whether or not the object is active. Outside one, a
  // component on an inactive object waits for PropagateActive.
  if (rt.batchDepth_ > 0) {
    rt.batchCreate_.push_back(c);
  } else if (ActiveInHierarchy()) {
    rt.CreateComponent(c);
  }
}

void GameObject::MarkTreeDestroying() {
  if (IsDestroying()) return;
  NoteShapeChange();
  // The line before stamped this object and its ancestors; passing the same stamp down covers the
  // descendants too.
  MarkSubtreeDestroying(shapeStamp_);
}

void GameObject::MarkSubtreeDestroying(uint64_t stamp) {
  MarkDestroying();
  shapeStamp_ = stamp;  // a canvas below keeps its own copy of its tree
  for (auto& c : components_) c->MarkDestroying();
  for (auto& ch : children_)
    if (!ch->IsDestroying()) ch->MarkSubtreeDestroying(stamp);
}

}  // namespace tw
