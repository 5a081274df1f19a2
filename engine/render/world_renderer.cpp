// Sorting fields and the list of renderers the render system looks at.
#include "engine/render/world_renderer.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/render/sorting_layers.h"

namespace tw {

namespace {
// Keeps the shared list of enabled renderers that Active() exposes, along with each renderer's
// sorting state. OnEnable appends and OnDisable erases, with registered_ making repeated calls
// harmless to the list. The list holds plain pointers and owns nothing.
std::vector<WorldRenderer*>& Registry() {
  static std::vector<WorldRenderer*> list;
  return list;
}
uint64_t nextSequence = 1;
}  // namespace

WorldRenderer::WorldRenderer() : layerIndex_(SortingLayers::DefaultIndex()), sequence_(nextSequence++) {}

// A renderer destroyed while still registered must leave the list, or a dangling pointer would
// stay in it.
WorldRenderer::~WorldRenderer() {
  if (registered_) std::erase(Registry(), this);
}

void WorldRenderer::SetSortingLayerName(std::string_view name) {
  int index = SortingLayers::IndexOf(name);
  if (index < 0) {
    layerName_ = "Default";
    layerIndex_ = SortingLayers::DefaultIndex();
    return;
  }
  layerName_.assign(name);
  layerIndex_ = index;
}

void WorldRenderer::ReadSortingFields(const Fields& fields) {
  std::string layer;
  fields.Read("sortingLayer", layer);
  if (!layer.empty()) {
    // Checked here because SetSortingLayerName falls back to "Default" without reporting anything.
    if (SortingLayers::IndexOf(layer) < 0)
      fields.Fail("sortingLayer", "unknown sorting layer '" + layer + "'");
    SetSortingLayerName(layer);
  }
  fields.Read("sortingOrder", order_);
}

const std::vector<WorldRenderer*>& WorldRenderer::Active() { return Registry(); }

void WorldRenderer::OnEnable() {
  if (registered_) return;
  Registry().push_back(this);
  registered_ = true;
}

void WorldRenderer::OnDisable() {
  if (!registered_) return;
  std::erase(Registry(), this);
  registered_ = false;
}

}  // namespace tw
