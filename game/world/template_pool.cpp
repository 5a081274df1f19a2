// The shelves are never trimmed and have room for every copy made: parking and taking only move
// handles.
#include "game/world/template_pool.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace tidewell {

// Keeps one stack of switched-off copies per template. Park pushes and Take pops the latest,
// dropping handles whose object has died until it finds a live one. The caller reports each copy
// it builds through NoteMade, which grows the shelf ahead of parking, and switches a taken copy on
// itself.
tw::GameObject* TemplatePool::Take(const tw::Prefab& tmpl, tw::GameObject* parent) {
  auto it = shelves_.find(&tmpl);
  if (it == shelves_.end()) return nullptr;
  std::vector<tw::Ref<tw::GameObject>>& shelf = it->second.parked;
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
  std::vector<tw::Ref<tw::GameObject>>& shelf = shelves_[&tmpl].parked;
  // A copy parked twice would be handed out by two Takes.
  for (const tw::Ref<tw::GameObject>& parked : shelf)
    if (parked.Get() == &copy) return;
  shelf.emplace_back(&copy);
}

size_t TemplatePool::ParkedCount(const tw::Prefab& tmpl) const {
  auto it = shelves_.find(&tmpl);
  if (it == shelves_.end()) return 0;
  size_t n = 0;
  // Dead handles stay on the shelf until Take pops them, so size() could count too many.
  for (const tw::Ref<tw::GameObject>& parked : it->second.parked) n += parked.Get() != nullptr;
  return n;
}

void TemplatePool::NoteMade(const tw::Prefab& tmpl) {
  Shelf& shelf = shelves_[&tmpl];
  ++shelf.made;
  // The first copy reserves 8 places; the ninth finds 9 above a capacity of 8 and reserves 18.
  if (shelf.parked.capacity() < shelf.made) shelf.parked.reserve(std::max<size_t>(8, shelf.made * 2));
}

size_t TemplatePool::MadeCount(const tw::Prefab& tmpl) const {
  auto it = shelves_.find(&tmpl);
  return it == shelves_.end() ? 0 : it->second.made;
}

}  // namespace tidewell
