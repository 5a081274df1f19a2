// A whirlwind: a box trigger area that lifts the character while it swims through.
#pragma once

#include "engine/core/math.h"
#include "game/world/i_element.h"
#include "game/world/respawnable.h"

namespace tidewell {

/// Tagged "Element_Whirlwind".
class ElementWhirlwind : public IElement, public Respawnable {
 public:
  /// 3 units per second upward strictly between the whirlwind's y and y + height, 0 elsewhere.
  float GetValue(tw::Vec3 squidPosition) const;
  float Height() const { return height; }

  void OnCreate() override;
  /// Reads its size and direction again: a reused level may be mirrored differently.
  void OnRespawn() override { OnCreate(); }

 private:
  float height = 0;  // the x size of its box trigger area
};

}  // namespace tidewell
