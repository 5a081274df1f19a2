// The base of everything drawn in the world (sprites, particles, trails): its sorting layer and
// order, its bounds for culling, and its registration with the render system while it is on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/bounds.h"

namespace tw {

class RenderContext;

/// Where a renderer stands in the drawing order: by layer position (SortingLayers), then order.
struct SortValue {
  int layer = 0;
  int order = 0;
  constexpr auto operator<=>(const SortValue&) const = default;
};

/// Drawing order of world renderers: sorting layer (back to front), then sorting order (lower
/// first), then depth (greater z, farther from the camera, first), then creation order.
class WorldRenderer : public Component {
 public:
  WorldRenderer();
  ~WorldRenderer() override;

  const std::string& SortingLayerName() const { return layerName_; }
  /// An unknown name selects "Default".
  void SetSortingLayerName(std::string_view name);
  int SortingLayerIndex() const { return layerIndex_; }
  int SortingOrder() const { return order_; }
  void SetSortingOrder(int order) { order_ = order; }
  SortValue Sorting() const { return {layerIndex_, order_}; }
  /// Creation order among renderers; breaks ties in the drawing order.
  uint64_t Sequence() const { return sequence_; }

  /// What it covers in the world now (empty when it draws nothing).
  virtual Bounds GetBounds() const = 0;
  /// Adds its geometry; called only for renderers whose bounds meet the camera's view.
  virtual void Draw(RenderContext& context) const = 0;

  /// Every renderer that is active and enabled, in registration order (holes from removals are
  /// compacted at once; the order of the others is kept).
  static const std::vector<WorldRenderer*>& Active();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Reads "sortingLayer" (a layer name; unknown names fail loudly) and "sortingOrder".
  void ReadSortingFields(const Fields& fields);

 private:
  std::string layerName_ = "Default";
  int layerIndex_ = 0;
  int order_ = 0;
  uint64_t sequence_ = 0;
  bool registered_ = false;
};

}  // namespace tw
