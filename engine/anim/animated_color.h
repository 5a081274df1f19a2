// The colour of a drawn thing, as animation clips see it (sprite renderers, images).
#pragma once

#include "engine/core/math.h"

namespace tw {

/// Implemented by the components whose colour and alpha clips may animate. A clip's colour curves
/// drive the first component on their target object that implements this; without one they do
/// nothing.
class AnimatedColor {
 public:
  virtual ~AnimatedColor() = default;
  /// The colour the animation starts from, channels 0..1.
  virtual Color GetAnimatedColor() const = 0;
  /// Called by the animator once per colour curve per frame.
  virtual void SetAnimatedColor(Color color) = 0;
};

}  // namespace tw
