// Essence flights for now: timed landings that add to the profile, without pictures.
#include "game/rewards/essence_tweener.h"

#include "engine/tween/tween.h"
#include "game/progress/game_manager.h"

namespace tidewell {

void EssenceTweener::StartFlight(float secondsUntilLanding) {
  ++inAir;
  tw::Tween::DelayedCall(secondsUntilLanding, [this] { Land(); }).SetLink(&gameObject());
}

void EssenceTweener::Land() {
  --inAir;
  if (GameManager* profile = GameManager::Instance()) profile->AddToEssence(1);
}

float EssenceTweener::TweenEssenceToMainUiEssence(tw::Vec3 /*worldPoint*/, PlayerEssence::State /*state*/,
                                                  float delay) {
  StartFlight(delay + FlightDuration + PostDelay);
  return delay + FlightDuration;
}

float EssenceTweener::TweenAllEssenceAfterGameOver(const std::vector<PlayerEssence*>& essences) {
  int flights = 0;
  bool spread = false;
  for (const PlayerEssence* e : essences) {
    const int v = e->GetValue();
    flights += v;
    if (v >= 2) spread = true;
  }
  const float start = spread ? 0.61f : 0.1f;
  for (int i = 0; i < flights; ++i)
    StartFlight(start + 0.05f * static_cast<float>(i) + FlightDuration + PostDelay);
  return start + 0.05f * static_cast<float>(flights);
}

}  // namespace tidewell
