// Named object layers (for collision filtering and picking), numbered 0..31 in order of first use.
#pragma once

#include <string>
#include <string_view>

namespace tw {

class Layers {
 public:
  /// The number of a layer name; a new name gets the next free number ("Default" is 0).
  /// Names beyond 32 share the last number.
  static int NameToLayer(std::string_view name);
  /// The name of a layer number, or "" when unused.
  static std::string LayerToName(int layer);
};

}  // namespace tw
