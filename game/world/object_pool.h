// Copies of one template, lent out and taken back instead of created and destroyed.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace tw {
class Prefab;
class GameObject;
}  // namespace tw

namespace tidewell {

class ObjectPool : public tw::Component {
 public:
  /// Throws std::invalid_argument for a null prototype: a pool of nothing is a fault of the caller.
  void Init(const tw::Prefab* prototype);
  /// The most recently returned copy, or a new one when none is left; none before Init.
  tw::GameObject* BorrowObject();
  /// Switches `obj` off and keeps it under the pool's object (its local placement kept).
  void ReturnObject(tw::GameObject* obj);

  const tw::Prefab* Prototype() const { return prototype; }
  size_t UnusedCount() const { return unusedObjects.size(); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  const tw::Prefab* prototype = nullptr;
  std::vector<tw::Ref<tw::GameObject>> unusedObjects;  // last in, first out
};

}  // namespace tidewell
