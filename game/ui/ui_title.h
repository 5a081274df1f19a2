// The title's decoration line that runs from beside the title to the right edge of the screen.
#pragma once

#include "engine/core/component.h"

namespace tw {
class RectTransform;
}

namespace tidewell {

/// Scene contract: a child "LineRight" with a RectTransform. On the first frame the line's width
/// becomes (half the canvas root's width - the line's anchored x) / its x scale, its height kept,
/// so a line anchored at the middle with a left pivot ends at the screen's right edge whatever
/// the phone's shape.
class UiTitle : public tw::Component {
 public:
  void OnCreate() override;
  void OnStart() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::RectTransform* lineRight = nullptr;
};

}  // namespace tidewell
