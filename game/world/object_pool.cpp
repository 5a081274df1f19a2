// One pool per template: a stack of switched-off copies.
#include "game/world/object_pool.h"

#include <stdexcept>

#include "engine/content/prefab.h"
#include "engine/core/game_object.h"

namespace tidewell {

void ObjectPool::Init(const tw::Prefab* proto) {
  if (proto == nullptr) throw std::invalid_argument("ObjectPool::Init: a pool needs a prototype, got none");
  prototype = proto;
  unusedObjects.clear();
}

tw::GameObject* ObjectPool::BorrowObject() {
  while (!unusedObjects.empty()) {
    tw::GameObject* obj = unusedObjects.back().Get();
    unusedObjects.pop_back();
    if (obj) return obj;  // a copy destroyed while pooled is simply forgotten
  }
  return prototype ? prototype->Instantiate() : nullptr;
}

void ObjectPool::ReturnObject(tw::GameObject* obj) {
  if (obj == nullptr) return;
  unusedObjects.push_back(obj);
  obj->SetActive(false);
  obj->SetParent(&gameObject(), false);
}

}  // namespace tidewell
