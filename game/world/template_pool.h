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
  /// Tells the pool that a new copy of `tmpl` was built: its shelf gets room for every copy made, so
  /// that parking never allocates (the frame that builds a copy allocates anyway).
  void NoteMade(const tw::Prefab& tmpl);
  /// Copies of `tmpl` reported by NoteMade.
  size_t MadeCount(const tw::Prefab& tmpl) const;

 private:
  struct Shelf {
    std::vector<tw::Ref<tw::GameObject>> parked;
    size_t made = 0;
  };
  std::unordered_map<const tw::Prefab*, Shelf> shelves_;
};

}  // namespace tidewell
