// Scene object helpers.
#pragma once

#include <string_view>

namespace tw {
class GameObject;
}

namespace orvel::utility {

struct GameObjectHelper {
  /// Sets the layer named `layerName` on `go` and every object below it.
  static void ChangeLayersRecursively(tw::GameObject& go, std::string_view layerName);
};

}  // namespace orvel::utility
