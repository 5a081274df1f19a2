// Transform helpers: typed lookups by path and small setters.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace orvel::utility {

struct TransformExtensions {
  /// The component of type T on the child at `path` (the child must exist; the component may not).
  template <class T>
  static T* Find(const tw::Transform& parent, std::string_view path) {
    tw::GameObject* child = parent.gameObject().FindChild(path);
    return child ? child->GetComponent<T>() : nullptr;
  }
  static void SetLocalScaleX(tw::Transform& trans, float localscaleX) {
    tw::Vec3 s = trans.LocalScale();
    s.x = localscaleX;
    trans.SetLocalScale(s);
  }
  /// Sets the sorting layer of the renderer on `trans`, when it has one, and of every object below.
  static void SetSortingLayer(tw::Transform& trans, std::string_view name);
};

}  // namespace orvel::utility
