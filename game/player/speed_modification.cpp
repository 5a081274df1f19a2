// The fading speed change after perfect breaks and grazes.
#include "game/player/speed_modification.h"

#include <algorithm>

#include "engine/content/fields.h"

namespace tidewell {

void SpeedModification::StartSpeedModification(float time) {
  startTime = time;
  active = true;
}

float SpeedModification::GetCurrentValue(float time) {
  if (!active) return 0;
  // A zero duration has run out at once.
  const float p = duration > 0 ? std::min(1.0f, (time - startTime) / duration) : 1.0f;
  const float value = tw::Ease::Value(ease, speedChange, 0.0f, p);
  active = p < 1;
  return value;
}

void SpeedModification::ReadFields(const tw::Fields& fields) {
  fields.Read("speedChange", speedChange);
  fields.Read("duration", duration);
  tw::Ease::Read(fields, "ease", ease);
}

}  // namespace tidewell
