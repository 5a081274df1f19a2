// The per-object registry of operations that animation events call by name.
#include "engine/anim/animation_events.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace tw {

// Keeps named callbacks on an object and calls those that match a fired name, in the order they
// were added. Remove and RemoveAll only empty an entry's function; Compact erases such entries
// once depth_ is back at 0, so the indices Fire walks do not shift under it.
AnimationEvents& AnimationEvents::On(GameObject& obj) {
  if (auto* e = obj.GetComponent<AnimationEvents>()) return *e;
  return *obj.AddComponent<AnimationEvents>();
}

Subscription AnimationEvents::Add(std::string_view name, Callback callback, const Component* owner) {
  Entry e;
  e.id = ++lastId_;
  e.name.assign(name);
  e.fn = std::move(callback);
  e.owner = const_cast<Component*>(owner);
  // Tells an entry added without an owner from one whose owner is gone; the handle gives null for
  // both.
  e.hasOwner = owner != nullptr;
  entries_.push_back(std::move(e));
  return lastId_;
}

void AnimationEvents::Remove(Subscription id) {
  for (auto& e : entries_)
    if (e.id == id) e.fn = nullptr;
  if (depth_ == 0) Compact();
}

void AnimationEvents::RemoveAll(const Component* owner) {
  if (!owner) return;
  for (auto& e : entries_)
    if (e.hasOwner && e.owner.GetEvenIfDestroying() == owner) e.fn = nullptr;
  if (depth_ == 0) Compact();
}

bool AnimationEvents::Live(const Entry& e) const { return e.fn && (!e.hasOwner || e.owner.Get()); }

bool AnimationEvents::Has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.name == name && Live(e); });
}

int AnimationEvents::Fire(std::string_view name, std::string_view argument) {
  int ran = 0;
  ++depth_;
  // Index loop over the count at the start: callbacks may register more while we walk.
  for (size_t i = 0, n = entries_.size(); i < n; ++i) {
    // Checked right before each call, so an entry removed by an earlier callback of this walk is
    // skipped.
    if (entries_[i].name != name || !Live(entries_[i])) continue;
    ++ran;
    entries_[i].fn(argument);
  }
  // A Fire inside a callback goes from depth 2 back to 1; only the outermost one compacts.
  if (--depth_ == 0) Compact();
  return ran;
}

void AnimationEvents::Compact() {
  std::erase_if(entries_,
                [](const Entry& e) { return !e.fn || (e.hasOwner && !e.owner.GetEvenIfDestroying()); });
}

}  // namespace tw
