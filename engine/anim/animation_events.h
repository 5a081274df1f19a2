// The operations that animation events may call on an object, registered by name.
//
// A clip's event names an operation ("OnExplode") and carries a text argument. When the animator
// passes the event it calls every callback registered under that name in the AnimationEvents of
// the animator's own object, in the order they were registered; a name with nothing registered
// does nothing. Callbacks run during the animator phase of the frame, after tweens.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace tw {

class AnimationEvents final : public Component {
 public:
  using Callback = std::function<void(std::string_view argument)>;

  /// The registry on `obj`, added to it when missing.
  static AnimationEvents& On(GameObject& obj);

  /// Registers `callback` under `name`. With an `owner`, the callback is skipped once the owner is
  /// destroyed (so relays need not unregister). Returns an id for Remove.
  Subscription Add(std::string_view name, Callback callback, const Component* owner = nullptr);
  /// Safe during a call: the removed callback is not called afterwards.
  void Remove(Subscription id);
  /// Removes every callback of `owner`.
  void RemoveAll(const Component* owner);
  /// Whether a live callback is registered under `name`.
  bool Has(std::string_view name) const;

  /// Calls the callbacks under `name` with `argument`; returns how many ran. Callbacks added during
  /// the call wait for the next one. No allocation.
  int Fire(std::string_view name, std::string_view argument = {});

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  struct Entry {
    Subscription id = 0;
    std::string name;
    Callback fn;
    Ref<Component> owner;
    bool hasOwner = false;
  };
  bool Live(const Entry& e) const;
  void Compact();

  std::deque<Entry> entries_;  // a deque: a running callback stays put while others are added
  Subscription lastId_ = 0;
  int depth_ = 0;
};

}  // namespace tw
