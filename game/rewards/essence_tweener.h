// Starts every flight of essence between the field, the counters and the receivers that take
// payments (shop egg slots, the warp egg), and the burst out of the mission panel.
//
// Scene contract (content/Prefabs/UI/EssenceFlights.json, a root of the "Game" scene): the object
// is an Overlay canvas of its own, drawn over the HUD, and every flight picture is a child of it.
// Canvas units there are the HUD's (same reference resolution), world units are screen pixels; a
// flight's ends are screen points, so a flight from the field and one from a counter are the same.
//
// How other parts use it:
// - a payment (a shop slot, the warp egg), per unit while the finger is held:
//     float wait = EssenceTweener::Instance()->TweenEssenceFromMainUiEssence(slotWorldPoint, 0,
//                                                                           [this] { OnUnitArrived(); });
//   0 back means the balance was empty and nothing left; otherwise one essence has already left the
//   profile and `wait` seconds later the picture reaches the slot (the callback runs 0.05 s after).
//   TweenEssenceFromShopUiEssence does the same from the shop panel's counter.
// - the mission panel's reward, per essence i: DualTweenFromUiMission(ScreenPointOf(icon),
//   ScreenPointOf(panel centre), 0.02f * i).
// - the gift's content and the run's pickups: TweenAllEssenceAfterGameOver(pieces).
// Flight pictures come from a pool (no allocation once warm); the profile changes by one unit when
// a payment starts and `PostDelay` after an arrival lands, through `pickupCounter`, or straight
// into the profile when there is no counter.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "game/player/player_essence.h"
#include "game/rewards/ui_essence.h"

namespace tw {
class Canvas;
class Prefab;
}  // namespace tw

namespace tidewell {

class CameraController;
class IngamePickups;

/// Single instance.
class EssenceTweener final : public tw::Service<EssenceTweener> {
 public:
  static constexpr float FlightDuration = UiEssence::Duration;  ///< seconds
  static constexpr float PostDelay = UiEssence::PostDelay;      ///< seconds after the flight before it counts
  /// Pictures made when created: enough for the game-over count of a long run (world 5 runs count
  /// over 200 units), so that it flies without growing the pool; a longer one still grows it.
  static constexpr int WarmFlights = 256;

  /// One flight from `worldPoint` (the field) to the main counter, adding one essence whatever
  /// `state` is (the state only picks the picture). Returns `delay` + 0.25 s.
  float TweenEssenceToMainUiEssence(tw::Vec3 worldPoint, PlayerEssence::State state, float delay);
  /// A payment: with a balance of 0 or less nothing happens and 0 comes back; otherwise one
  /// essence leaves the profile now and one flight goes from the main (or the shop's) counter to
  /// `receiverWorldPoint`, calling `callback` on landing. Returns `delay` + 0.25 s.
  float TweenEssenceFromMainUiEssence(tw::Vec3 receiverWorldPoint, float delay,
                                      UiEssence::OnComplete callback = nullptr);
  float TweenEssenceFromShopUiEssence(tw::Vec3 receiverWorldPoint, float delay,
                                      UiEssence::OnComplete callback = nullptr);
  /// The common flight, counted in the row (pitch) rule. Returns `delay` + 0.25 s.
  float TweenEssence(FlightEnd from, PlayerEssence::State state, float delay, FlightEnd to,
                     UiEssence::OnComplete callback);
  /// One flight per unit of value of `essences` (a nine gives nine, pushed apart first). Returns
  /// the first flight's delay (0.61 s when any piece is worth 3 or more, else 0.1 s) plus 0.05 s
  /// per flight.
  float TweenAllEssenceAfterGameOver(const std::vector<PlayerEssence*>& essences);
  /// One unit bursts out of the mission panel at `screenPoint` (away from `screenCenter`, both
  /// pixels from the screen's lower-left corner) and after 0.2 s of real time flies to the main
  /// counter, adding one essence. Returns `delay` + 0.45 s.
  /// With `booked`, the essence is already in the profile (see HoldBackCounter) and the landing only
  /// shows it on the counter.
  float DualTweenFromUiMission(tw::Vec2 screenPoint, tw::Vec2 screenCenter, float delay, bool booked = false);
  /// `amount` essence was booked into the profile ahead of its flights: the counter keeps showing
  /// the balance without it until each booked flight lands.
  void HoldBackCounter(int amount);

  /// Where an element of a canvas, or an object of the field, shows on screen (pixels from the
  /// lower-left corner).
  static tw::Vec2 ScreenPointOf(tw::GameObject& object);

  /// Flights started and not yet landed.
  int FlightsInAir() const { return inAir; }
  /// Pictures in the pool, flying or not.
  int PoolSize() const { return static_cast<int>(all.size()); }
  /// The flights in the air now (tests).
  void FlightsNow(std::vector<const UiEssence*>& out) const;
  /// How many flights before this one belong to the current row.
  float EssenceInRow() const { return essenceInRow; }

  /// The camera's present zoom (1 without a camera).
  float CurrentZoom() const;

  /// Fields: "uiEssenceFab" (template of the picture), "mainUiEssence", "shopUiEssence" (the
  /// counters' icons), "pickupCounter" (the object holding IngamePickups), "camera" (the object
  /// holding the CameraController), "maxRowTimeDelta" (seconds).
  void ReadFields(const tw::Fields& fields) override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  void OnServiceCreate() override;

 private:
  friend class UiEssence;
  UiEssence* Acquire(tw::Vec2 screen, tw::Vec3 localScale);
  void Release(UiEssence* flight);
  void PlayCountSound(float pitch);
  void BlindFlight(float delay, UiEssence::OnComplete callback);
  /// The row rule: counts this flight, gives its pitch and whether it sounds.
  float CountInRow(float delay, bool& sound);
  UiEssence::OnComplete AddOne();
  UiEssence::OnComplete ShowOne();
  float PayFrom(tw::GameObject* counter, tw::Vec3 receiverWorldPoint, float delay,
                UiEssence::OnComplete callback);

  const tw::Prefab* uiEssenceFab = nullptr;
  tw::Ref<tw::GameObject> mainUiEssence;
  tw::Ref<tw::GameObject> shopUiEssence;
  tw::Ref<IngamePickups> pickupCounter;
  tw::Ref<CameraController> camera;
  float maxRowTimeDelta = 0.06f;
  float lastEssenceSentTime = std::numeric_limits<float>::lowest();
  float essenceInRow = 0;

  tw::Canvas* canvas = nullptr;
  std::vector<UiEssence*> all;
  std::vector<UiEssence*> idle;
  std::vector<UiEssence*> batch;  // the game-over count's clones, in the order made
  int inAir = 0;
};

}  // namespace tidewell
