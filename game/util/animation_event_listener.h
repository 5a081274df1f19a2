// A relay from named animation events to callbacks: clips call "On_Event" with an event name.
//
// Put it on the object of the animator whose clips carry the events. A clip event with the name
// "On_Event" and an argument such as "open_complete" calls every callback registered under exactly
// that argument, in the order they were registered.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace orvel::utility {

class AnimationEventListener : public tw::Component {
 public:
  /// The operation name clip events use to reach this relay.
  static constexpr std::string_view EventOperation = "On_Event";

  /// Registers `callback` under `eventName`; each call adds one entry.
  void AddListener(std::string_view eventName, std::function<void()> callback);
  /// Registers `target`'s `method` under `eventName`. A method is registered once: adding the same
  /// target and method again moves it to the new name. A component target is skipped once destroyed.
  template <class T>
  void AddListener(std::string_view eventName, T* target, void (T::*method)()) {
    for (auto& e : listeners)
      if (auto* m = e.callback.template target<MethodCall<T>>();
          m && m->target == target && m->method == method) {
        e.eventName.assign(eventName);
        return;
      }
    Listener& added = Append(eventName, MethodCall<T>{target, method});
    if constexpr (std::is_base_of_v<tw::Component, T>) {
      added.owner = target;
      added.hasOwner = true;
    }
  }
  /// Removes `target`'s `method`, wherever it is registered.
  template <class T>
  void RemoveListener(T* target, void (T::*method)()) {
    for (auto& e : listeners)
      if (auto* m = e.callback.template target<MethodCall<T>>();
          m && m->target == target && m->method == method)
        e.callback = nullptr;
    if (depth == 0) Compact();
  }

  /// Called by animation events: runs every callback registered under exactly `eventName`.
  void On_Event(std::string_view eventName);
  /// Callbacks registered under `eventName`.
  int ListenerCount(std::string_view eventName) const;

  void OnCreate() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  template <class T>
  struct MethodCall {
    T* target;
    void (T::*method)();
    void operator()() const { (target->*method)(); }
  };
  struct Listener {
    std::string eventName;
    std::function<void()> callback;
    tw::Ref<tw::Component> owner;
    bool hasOwner = false;
  };
  Listener& Append(std::string_view eventName, std::function<void()> callback);
  bool Live(const Listener& l) const;
  void Compact();

  std::deque<Listener> listeners;  // a deque: a running callback stays put while others are added
  int depth = 0;
  tw::Subscription registration = 0;
};

}  // namespace orvel::utility
