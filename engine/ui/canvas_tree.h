// A canvas's tree flattened for its walks: every element below the canvas root in tree order, with
// the parts the walks read, kept until the tree changes shape.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace tw {

class GameObject;
class Graphic;

/// Elements are listed depth first, parents before children, switched-off ones too, so switching
/// objects on and off needs no rebuild. An object holding a canvas of its own (other than the root)
/// is left out with everything below it. Rebuilt when the root's ShapeStamp moves (children or
/// components added or taken away). The walks go through Visited(): the elements switched on all
/// the way up from the root, worked out again when the root's ActiveStamp moves.
class CanvasTree {
 public:
  struct Element {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // its first RectTransform, or nullptr
    uint32_t end = 0;               // one past the last element of its subtree
    int32_t parent = -1;            // index of its parent, -1 for the root
    int32_t maskParent = -1;        // index of the nearest masking element above it, or -1
    uint32_t firstGraphic = 0;      // its graphics, in component order: graphics[first, first + count)
    uint32_t graphicCount = 0;      // (only listed when it has a RectTransform)
    bool masked = false;            // it has a RectTransform and a RectMask: its children are clipped
  };

  /// Builds the list again when `root`'s tree changed shape since the last build, and the visited
  /// elements when anything below it was switched on or off.
  void Refresh(GameObject& root);

  const std::vector<Element>& Elements() const { return elements_; }
  /// Indices of the elements a walk visits, in tree order (the root first).
  std::span<const uint32_t> Visited() const { return {visited_.data(), visitedCount_}; }
  Graphic* GraphicAt(uint32_t index) const { return graphics_[index]; }

  /// Room for the walks, one per element: rectangles (layout), screen mappings and clips.
  std::vector<UiRect> rects;
  std::vector<Affine> toScreen;
  std::vector<ClipRect> clips;
  std::vector<const ClipRect*> inner;  // the clip under each element (nullptr: none)
  /// A picking walk works out an element's mapping only when asked: marked with the walk's number.
  std::vector<uint32_t> mapped;
  uint32_t NextWalk();

 private:
  void Build(GameObject& root);
  void Add(GameObject& g, bool root, int32_t parent, int32_t maskParent);

  std::vector<Element> elements_;
  std::vector<Graphic*> graphics_;
  std::vector<uint32_t> visited_;  // room for every element; the first visitedCount_ are visited
  size_t visitedCount_ = 0;
  const GameObject* builtFor_ = nullptr;
  uint64_t stamp_ = 0;
  uint64_t activeStamp_ = 0;
  bool visitedKnown_ = false;
  uint32_t walk_ = 0;
};

}  // namespace tw
