// Clips the drawing and the hits of everything under an element to that element's rectangle.
#pragma once

#include "engine/core/component.h"

namespace tw {

/// On an element with a RectTransform: children are drawn (and hit) only inside its rectangle's
/// screen bounds, intersected with any mask above it. The element itself is not clipped.
class RectMask : public Component {
 public:
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

}  // namespace tw
