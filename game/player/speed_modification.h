// A short change of the character's speed that fades from its full value to nothing.
#pragma once

#include "engine/tween/ease.h"

namespace tw {
class Fields;
}

namespace tidewell {

/// Adds `speedChange` to the speed, fading to 0 over `duration` seconds of the character's time
/// line along `ease`. Started again while running, it restarts from its full change.
class SpeedModification {
 public:
  float speedChange = 0;  ///< world units per second; negative slows
  float duration = 1;     ///< seconds of the character's time line
  tw::EaseType ease = tw::EaseType::Linear;

  /// Starts (or restarts) the fade at `time` (seconds of the character's time line).
  void StartSpeedModification(float time);
  /// The change at `time`: 0 when not active; ends itself once the fade has run out.
  float GetCurrentValue(float time);
  bool Active() const { return active; }

  /// Reads "speedChange", "duration" and "ease" of a content record.
  void ReadFields(const tw::Fields& fields);

 private:
  bool active = false;
  float startTime = 0;
};

}  // namespace tidewell
