// Starts the flights of essence between the field and the main counter.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/service.h"
#include "game/player/player_essence.h"

namespace tidewell {

/// Single instance. For now a flight has no picture: it lands after its delay plus the flight's
/// 0.25 s and 0.05 s pause and adds one essence to the profile then.
class EssenceTweener final : public tw::Service<EssenceTweener> {
 public:
  static constexpr float FlightDuration = 0.25f;  ///< seconds
  static constexpr float PostDelay = 0.05f;       ///< seconds after the flight before it counts

  /// One flight from `worldPoint` to the main counter, adding one essence whatever `state` is.
  /// Returns `delay` + 0.25 s.
  float TweenEssenceToMainUiEssence(tw::Vec3 worldPoint, PlayerEssence::State state, float delay);
  /// One flight per unit of value of `essences` (a nine gives nine). Returns the start delay of the
  /// first flight (0.61 s when any piece is worth 3 or more, else 0.1 s) plus 0.05 s per flight.
  float TweenAllEssenceAfterGameOver(const std::vector<PlayerEssence*>& essences);

  /// Flights started and not yet landed.
  int FlightsInAir() const { return inAir; }

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void Land();
  void StartFlight(float secondsUntilLanding);

  int inAir = 0;
};

}  // namespace tidewell
