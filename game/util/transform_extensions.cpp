// Recursive sorting-layer change.
#include "game/util/transform_extensions.h"

#include "engine/render/world_renderer.h"

namespace orvel::utility {

// Applies the layer to an object first and then recurses into its direct children, so an object
// without a WorldRenderer is passed over while everything beneath it is still visited.
void TransformExtensions::SetSortingLayer(tw::Transform& trans, std::string_view name) {
  tw::GameObject& go = trans.gameObject();
  if (auto* r = go.GetComponent<tw::WorldRenderer>()) r->SetSortingLayerName(name);
  for (size_t i = 0; i < go.ChildCount(); ++i) SetSortingLayer(go.Child(i)->transform(), name);
}

}  // namespace orvel::utility
