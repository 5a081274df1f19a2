// Recursive layer change.
#include "game/util/game_object_helper.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"

namespace orvel::utility {

namespace {
// Sets a layer on an object and its whole subtree, parent before children; the layer name is
// resolved once, before the walk starts.
void SetLayer(tw::GameObject& go, int layer) {
  go.SetLayer(layer);
  for (size_t i = 0; i < go.ChildCount(); ++i) SetLayer(*go.Child(i), layer);
}
}  // namespace

void GameObjectHelper::ChangeLayersRecursively(tw::GameObject& go, std::string_view layerName) {
  SetLayer(go, tw::Layers::NameToLayer(layerName));
}

}  // namespace orvel::utility
