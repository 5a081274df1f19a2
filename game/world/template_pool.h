// Copies of templates kept for reuse: retired copies wait switched off instead of being destroyed,
// so a copy of a template seen before costs no building (and no allocation) when it is needed again.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace tw {
class GameObject;
class Prefab;
}  // namespace tw

namespace tidewell {

/// Retired copies, one shelf per template. The pool owns no object: a parked copy stays where it
/// was (switched off) and is simply forgotten if something destroys it meanwhile. Resetting a reused
/// copy is its taker's business.
class TemplatePool {
 public:
  /// A parked copy of `tmpl`, moved under `parent` (keeping its local placement) and still switched
  /// off; nullptr when none is parked.
  tw::GameObject* Take(const tw::Prefab& tmpl, tw::GameObject* parent);
  /// Switches `copy` off and keeps it for the next Take of `tmpl`.
  void Park(const tw::Prefab& tmpl, tw::GameObject& copy);
  /// Parked copies of `tmpl` still alive.
  size_t ParkedCount(const tw::Prefab& tmpl) const;

 private:
  std::unordered_map<const tw::Prefab*, std::vector<tw::Ref<tw::GameObject>>> shelves_;
};

}  // namespace tidewell
