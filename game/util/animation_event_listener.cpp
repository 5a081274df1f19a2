// The relay from "On_Event" animation events to callbacks registered by event name.
#include "game/util/animation_event_listener.h"

#include <algorithm>

#include "engine/anim/animation_events.h"
#include "engine/core/game_object.h"

namespace orvel::utility {

// Keeps callbacks in one list in registration order and runs those whose name matches an incoming
// event. OnCreate hooks On_Event to the object's animation events, and OnDestroy takes that hook
// off again. Entries can die in the middle of a call, so dead ones are skipped at first and erased
// only when no event is running.
AnimationEventListener::Listener& AnimationEventListener::Append(std::string_view eventName,
                                                                 std::function<void()> callback) {
  Listener& l = listeners.emplace_back();
  l.eventName.assign(eventName);
  l.callback = std::move(callback);
  return l;
}

void AnimationEventListener::AddListener(std::string_view eventName, std::function<void()> callback) {
  Append(eventName, std::move(callback));
}

bool AnimationEventListener::Live(const Listener& l) const {
  // An entry is dead once RemoveListener has nulled its callback or its owner is gone; plain
  // callbacks have no owner to check.
  return l.callback && (!l.hasOwner || l.owner.Get());
}

int AnimationEventListener::ListenerCount(std::string_view eventName) const {
  return static_cast<int>(std::count_if(listeners.begin(), listeners.end(), [&](const Listener& l) {
    return l.eventName == eventName && Live(l);
  }));
}

void AnimationEventListener::On_Event(std::string_view eventName) {
  // Counts nested calls, since a callback may raise another event; erasing before the outermost
  // one returns would shift the entries its index walks over.
  ++depth;
  // Over the count at the start: callbacks added during the call wait for the next event.
  for (size_t i = 0, n = listeners.size(); i < n; ++i)
    if (listeners[i].eventName == eventName && Live(listeners[i])) listeners[i].callback();
  if (--depth == 0) Compact();
}

void AnimationEventListener::Compact() {
  std::erase_if(listeners, [](const Listener& l) {
    return !l.callback || (l.hasOwner && !l.owner.GetEvenIfDestroying());
  });
}

void AnimationEventListener::OnCreate() {
  registration = tw::AnimationEvents::On(gameObject())
                     .Add(
                         EventOperation, [this](std::string_view eventName) { On_Event(eventName); }, this);
}

void AnimationEventListener::OnDestroy() {
  if (auto* events = gameObject().GetComponent<tw::AnimationEvents>()) events->Remove(registration);
}

}  // namespace orvel::utility
