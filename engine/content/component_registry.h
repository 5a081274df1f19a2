// Component types by name, so that templates can say which components an object has.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace tw {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  static void Register(std::string name, Factory factory);
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
  }
  /// A new component of the named type, or nullptr when no such type is registered.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace tw
