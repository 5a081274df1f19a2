// Touching pairs of one step compared with the last, turned into enter, stay and exit hook calls.
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace tw {

namespace {
uint64_t KeyOf(uint32_t serialA, uint32_t serialB) { return (uint64_t{serialA} << 32) | serialB; }

// Key first; a pair whose kind changed (a trigger switched) sorts as two records.
bool Before(uint64_t keyA, bool trigA, uint64_t keyB, bool trigB) {
  return keyA != keyB ? keyA < keyB : trigA < trigB;
}
}  // namespace

ContactTracker::ContactTracker() {
  previous_.reserve(64);
  current_.reserve(64);
  exits_.reserve(32);
  events_.reserve(128);
}

void ContactTracker::Add(Collider* a, Collider* b, bool trigger, const Vec2* points, int pointCount,
                         Vec2 normal) {
  Record& r = current_.emplace_back();
  r.key = KeyOf(a->serial_, b->serial_);
  r.trigger = trigger;
  r.a = a;
  r.b = b;
  r.refA.Reset(a);
  r.refB.Reset(b);
  r.pointCount = std::min(pointCount, Collision::MaxContacts);
  std::copy(points, points + r.pointCount, r.points);
  r.normal = normal;
}

void ContactTracker::Forget(const Collider* c) {
  auto involves = [c](const Record& r) { return r.a == c || r.b == c; };
  if (dispatching_) {
    // Records are being walked; blank them and let Dispatch drop them.
    for (auto* list : {&previous_, &current_})
      for (Record& r : *list)
        if (involves(r)) {
          r.a = r.b = nullptr;
          r.refA.Reset();
          r.refB.Reset();
        }
    return;
  }
  std::erase_if(previous_, involves);
  std::erase_if(current_, involves);
}

void ContactTracker::Dispatch() {
  // Sort, then fold duplicates of a pair (several segments or Box2D contacts) into one record.
  std::sort(current_.begin(), current_.end(),
            [](const Record& x, const Record& y) { return Before(x.key, x.trigger, y.key, y.trigger); });
  size_t w = 0;
  for (size_t r = 0; r < current_.size(); ++r) {
    if (w > 0 && current_[w - 1].key == current_[r].key && current_[w - 1].trigger == current_[r].trigger) {
      Record& into = current_[w - 1];
      const Record& from = current_[r];
      for (int i = 0; i < from.pointCount && into.pointCount < Collision::MaxContacts; ++i)
        into.points[into.pointCount++] = from.points[i];
      continue;
    }
    if (w != r) current_[w] = current_[r];
    ++w;
  }
  current_.resize(w);

  // Compare with the last step. Exits first, so that leaving one area is handled before entering
  // the next one in the same step.
  exits_.clear();
  events_.clear();
  size_t i = 0, j = 0;
  while (i < previous_.size() || j < current_.size()) {
    const bool takePrev =
        j == current_.size() || (i < previous_.size() && Before(previous_[i].key, previous_[i].trigger,
                                                                current_[j].key, current_[j].trigger));
    const bool takeCur =
        i == previous_.size() || (j < current_.size() && Before(current_[j].key, current_[j].trigger,
                                                                previous_[i].key, previous_[i].trigger));
    if (takePrev) {
      const Record& r = previous_[i];
      // A pair that ended because one side was switched off ends silently.
      if (r.trigger && r.a && r.b && r.a->IsLive() && r.b->IsLive())
        exits_.push_back({Kind::Exit, true, static_cast<uint32_t>(i)});
      ++i;
    } else if (takeCur) {
      events_.push_back({Kind::Enter, false, static_cast<uint32_t>(j)});
      ++j;
    } else {
      events_.push_back({Kind::Stay, false, static_cast<uint32_t>(j)});
      ++i;
      ++j;
    }
  }

  dispatching_ = true;
  for (const auto* list : {&exits_, &events_}) {
    for (const Event& e : *list) {
      const Record& r = e.fromPrevious ? previous_[e.index] : current_[e.index];
      Deliver(e.kind, r, true);
      Deliver(e.kind, r, false);
    }
  }
  dispatching_ = false;

  std::swap(previous_, current_);
  current_.clear();
  std::erase_if(previous_, [](const Record& r) { return r.a == nullptr; });
}

void ContactTracker::Deliver(Kind kind, const Record& r, bool toA) const {
  Collider* self = (toA ? r.refA : r.refB).Get();
  Collider* other = (toA ? r.refB : r.refA).Get();
  if (!self || !other || !self->IsLive() || !other->IsLive()) return;

  Collision collision;
  if (!r.trigger) {
    collision.other = other;
    collision.self = self;
    collision.normal = toA ? -r.normal : r.normal;
    collision.relativeVelocity = other->Velocity() - self->Velocity();
    collision.contactCount = r.pointCount;
    std::copy(r.points, r.points + r.pointCount, collision.contacts);
  }

  GameObject& obj = self->gameObject();
  const auto& components = obj.Components();
  // Components added by a hook wait for the next step.
  const size_t count = components.size();
  for (size_t k = 0; k < count && k < components.size(); ++k) {
    Component* c = components[k].get();
    if (c->IsDestroying()) continue;
    if (r.trigger) {
      if (kind == Kind::Enter)
        c->OnTriggerEnter(*other);
      else if (kind == Kind::Stay)
        c->OnTriggerStay(*other);
      else
        c->OnTriggerExit(*other);
    } else if (kind == Kind::Enter) {
      c->OnCollisionEnter(collision);
    } else if (kind == Kind::Stay) {
      c->OnCollisionStay(collision);
    }
    // A hook may have switched either side off or destroyed it.
    if (!r.refA.Get() || !r.refB.Get() || !self->IsLive() || !other->IsLive()) return;
  }
}

}  // namespace tw
