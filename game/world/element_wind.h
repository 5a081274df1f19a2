// A wind band: a box trigger area that pushes the character sideways while it swims through.
#pragma once

#include "engine/core/math.h"
#include "game/world/i_element.h"
#include "game/world/respawnable.h"

namespace tidewell {

/// Tagged "Element_Wind". The push is full within h/2 - 2 of the band's centre line and fades to 0
/// over the last 2 units; unmirrored with y scale 1 it pushes towards -x at 1.5 units per second.
class ElementWind : public IElement, public Respawnable {
 public:
  /// Horizontal speed from the wind at `squidPosition`, world units per second.
  float GetValue(tw::Vec3 squidPosition) const;
  /// Reverses the push (local scale (1, -1, 1)).
  void Mirror();
  float Height() const { return height; }
  int Direction() const { return direction; }

  void OnCreate() override;
  /// Reads its size and direction again: a reused level may be mirrored differently.
  void OnRespawn() override { OnCreate(); }

 private:
  float height = 0;   // the x size of its box trigger area
  int direction = 1;  // -1 inside a mirrored level
};

}  // namespace tidewell
