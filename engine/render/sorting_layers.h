// Named sorting layers: the drawing order of world renderers, from content/Settings/sorting_layers.json.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// The file holds { "layers": ["Background", ..., "Default", ...] }, back to front. Without the
/// file the only layer is "Default". A renderer is drawn by its layer's position, then its order
/// in the layer.
class SortingLayers {
 public:
  /// Position of `name` in the list, back to front; -1 when there is no such layer.
  static int IndexOf(std::string_view name);
  /// Position of "Default" (0 when the list has none).
  static int DefaultIndex();
  static const std::vector<std::string>& Names();
  /// Throws ContentError when the file is malformed (a name twice, not a list of names).
  static void Load();
};

}  // namespace tw
