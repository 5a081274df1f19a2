// Pools are children of the manager's object and are never trimmed.
#include "game/world/object_pool_manager.h"

#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "game/world/object_pool.h"

namespace tidewell {

// Lends out template copies and takes them back. A borrow finds or makes the template's pool,
// takes a copy and records which pool it came from, so a return needs only the copy. Both maps
// start empty.
void ObjectPoolManager::OnServiceCreate() {
  pools.clear();
  borrowedObjects.clear();
}

tw::Transform* ObjectPoolManager::BorrowObject(const tw::Prefab* prototype) {
  if (prototype == nullptr) return nullptr;
  ObjectPool*& pool = pools[prototype->Id()];
  if (!pool) {
    tw::GameObject* holder = tw::GameObject::Create(prototype->Name() + " Pool", &gameObject());
    pool = holder->AddComponent<ObjectPool>();
    pool->Init(prototype);
  }
  tw::GameObject* copy = pool->BorrowObject();
  if (copy == nullptr) return nullptr;
  borrowedObjects[copy] = pool;
  copy->SetActive(true);
  return &copy->transform();
}

void ObjectPoolManager::ReturnObject(tw::GameObject* obj) {
  auto it = borrowedObjects.find(obj);
  if (it == borrowedObjects.end()) return;
  it->second->ReturnObject(obj);
  // Forgetting the loan makes a second return of the same copy do nothing, so it can't be pooled
  // twice.
  borrowedObjects.erase(it);
}

}  // namespace tidewell
