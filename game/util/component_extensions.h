// Component lookups the game uses on scene objects.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace orvel::utility {

struct ComponentExtensions {
  /// The component of each direct child (not deeper) that has one, in child order.
  template <class T>
  static std::vector<T*> GetComponentsInDirectChildren(const tw::GameObject& obj) {
    std::vector<T*> out;
    for (size_t i = 0; i < obj.ChildCount(); ++i)
      if (T* c = obj.Child(i)->GetComponent<T>()) out.push_back(c);
    return out;
  }
  template <class T>
  static bool TryGetComponent(const tw::GameObject& obj, T*& out) {
    return obj.TryGetComponent(out);
  }
};

}  // namespace orvel::utility
