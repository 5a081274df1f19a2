// Small helpers shared by the character's files: angles in 0..360 and restarting child effects.
#pragma once

#include <cmath>

#include "engine/core/game_object.h"

namespace tidewell::squid_detail {

/// `degrees` in [0, 360).
inline float Wrap360(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // fmod of a value just below 0 can round to exactly 360.
  return a >= 360.0f ? 0.0f : a;
}

inline void SetActiveIf(tw::GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

/// Switches an effect off and on, so that it plays from its start.
inline void Restart(tw::GameObject* effect) {
  if (!effect) return;
  effect->SetActive(false);
  effect->SetActive(true);
}

}  // namespace tidewell::squid_detail
