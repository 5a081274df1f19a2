// Parts a component cannot work without: a missing one is a fault of the content, reported as a
// ContentError that names the template and the path, never a null pointer to guard against.
#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/core/game_object.h"

namespace tw {

namespace detail {
[[noreturn]] void FailMissingPart(const GameObject& self, std::string_view path,
                                  const std::type_info* component);
}

/// The object at `path` below `self` ("" or "." for `self`), or its component T when T is not
/// GameObject. Throws ContentError naming the content file that built `self`, the object and the
/// path when the object or the component is missing. Inactive objects count.
template <class T = GameObject>
T& RequireChild(const GameObject& self, std::string_view path) {
  GameObject* found = (path.empty() || path == ".") ? const_cast<GameObject*>(&self) : self.FindChild(path);
  if constexpr (std::is_same_v<T, GameObject>) {
    if (!found) detail::FailMissingPart(self, path, nullptr);
    return *found;
  } else {
    T* c = found ? found->GetComponent<T>() : nullptr;
    if (!c) detail::FailMissingPart(self, path, &typeid(T));
    return *c;
  }
}

template <class T = GameObject>
T& RequireChild(const Component& self, std::string_view path) {
  return RequireChild<T>(self.gameObject(), path);
}

/// The component T on the object itself (a template's root, a component's own object).
template <class T>
T& RequireComponent(const GameObject& self) {
  return RequireChild<T>(self, "");
}
template <class T>
T& RequireComponent(const Component& self) {
  return RequireChild<T>(self.gameObject(), "");
}

}  // namespace tw
