// The look of one world: backdrop and line sprites, mid-layer scenery, three colours.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace tw {
class Prefab;
class Fields;
}  // namespace tw

namespace tidewell {

struct WorldData {
  std::string background;               ///< sprite name of the background tiles
  std::string line;                     ///< sprite name of a line's bar ("Gradient" of each line side)
  const tw::Prefab* scenery = nullptr;  ///< the world's MidLayerScenery template
  tw::Color highlightColor;             ///< a line's light, its hole and hole light
  tw::Color brightColor;                ///< the broken ends of a line's sides
  tw::Color darkColor;                  ///< the outer ends of a line's sides

  /// Reads a world look record: background, line, scenery (template path), the three colours.
  static void Read(const tw::Fields& fields, WorldData& out);
};

}  // namespace tidewell
