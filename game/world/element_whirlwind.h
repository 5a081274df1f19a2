// A whirlwind: a box trigger area that lifts the character while it swims through.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tidewell {

/// Tagged "Element_Whirlwind".
class ElementWhirlwind : public tw::Component {
 public:
  /// 3 units per second upward strictly between the whirlwind's y and y + height, 0 elsewhere.
  float GetValue(tw::Vec3 squidPosition) const;
  float Height() const { return height; }

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  float height = 0;  // the x size of its box trigger area
};

}  // namespace tidewell
