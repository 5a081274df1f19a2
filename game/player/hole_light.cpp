// HoleLight: the glow over a closed hole.
#include "game/player/hole_light.h"

#include "engine/core/game_object.h"

namespace tidewell {

void HoleLight::OnCreate() {}
void HoleLight::Reset() { gameObject().SetActive(true); }
void HoleLight::Open() {}
void HoleLight::Off() { gameObject().SetActive(false); }
void HoleLight::UpdateColors() {}

}  // namespace tidewell
