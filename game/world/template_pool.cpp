// The shelves are never trimmed: after the first pass through the levels every template has the
// room it needs, and parking and taking only move handles.
#include "game/world/template_pool.h"

#include "engine/core/game_object.h"

namespace tidewell {

tw::GameObject* TemplatePool::Take(const tw::Prefab& tmpl, tw::GameObject* parent) {
  auto it = shelves_.find(&tmpl);
  if (it == shelves_.end()) return nullptr;
  std::vector<tw::Ref<tw::GameObject>>& shelf = it->second;
  while (!shelf.empty()) {
    tw::GameObject* copy = shelf.back().Get();
    shelf.pop_back();
    if (!copy) continue;
    if (copy->Parent() != parent) copy->SetParent(parent, false);
    return copy;
  }
  return nullptr;
}

void TemplatePool::Park(const tw::Prefab& tmpl, tw::GameObject& copy) {
  copy.SetActive(false);
  std::vector<tw::Ref<tw::GameObject>>& shelf = shelves_[&tmpl];
  // Room for a few copies from the first, so that a template seen once parks its next copies freely.
  if (shelf.capacity() == 0) shelf.reserve(8);
  for (const tw::Ref<tw::GameObject>& parked : shelf)
    if (parked.Get() == &copy) return;
  shelf.emplace_back(&copy);
}

size_t TemplatePool::ParkedCount(const tw::Prefab& tmpl) const {
  auto it = shelves_.find(&tmpl);
  if (it == shelves_.end()) return 0;
  size_t n = 0;
  for (const tw::Ref<tw::GameObject>& parked : it->second) n += parked.Get() != nullptr;
  return n;
}

}  // namespace tidewell
