// Long-lived lender of pooled template copies, one pool per template.
#pragma once

#include <unordered_map>

#include "engine/core/service.h"

namespace tw {
class Prefab;
}

namespace tidewell {

class ObjectPool;

class ObjectPoolManager : public tw::Service<ObjectPoolManager> {
 public:
  /// A switched-on copy of `prototype`, from its pool (made on first use); none, and no pool, for
  /// a null prototype.
  tw::Transform* BorrowObject(const tw::Prefab* prototype);
  /// Gives a lent copy back to its pool; an object that was not lent out is ignored.
  void ReturnObject(tw::GameObject* obj);

  size_t PoolCount() const { return pools.size(); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  void OnServiceCreate() override;

 private:
  std::unordered_map<int, ObjectPool*> pools;  // by template identity
  std::unordered_map<tw::GameObject*, ObjectPool*> borrowedObjects;
};

}  // namespace tidewell
