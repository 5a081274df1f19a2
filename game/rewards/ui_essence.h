// One flying essence picture on the flight layer: from a point of the field or of the interface to
// another, in screen pixels, then a short pause and its callback.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/small_function.h"
#include "engine/tween/tween.h"
#include "game/player/player_essence.h"

namespace tw {
class Canvas;
class UiImage;
}  // namespace tw

namespace tidewell {

class EssenceTweener;

/// Where a flight starts or ends. Each end is turned into a screen point when it is needed (at the
/// flight's start, after its delay), so a camera that moves meanwhile does not bend the path.
struct FlightEnd {
  enum class Kind { World, Ui };
  Kind kind = Kind::World;
  tw::Vec3 world;              ///< a point of the field (Kind::World), world units
  tw::Ref<tw::GameObject> ui;  ///< an element of a canvas (Kind::Ui)

  static FlightEnd AtWorld(tw::Vec3 p) { return {Kind::World, p, {}}; }
  static FlightEnd AtUi(tw::GameObject* element) { return {Kind::Ui, {}, element}; }
  /// Pixels from the screen's lower-left corner.
  tw::Vec2 ScreenPoint() const;
};

/// The flight itself; the tweener takes pictures from its pool and gives them back when they land.
/// A flight is one tween (no routine, no allocation): after `delay` it reads where the picture
/// stands and where the target is, moves there in `Duration` with out-quad easing (a random
/// ±15 px to the side) while its scale goes linearly to `UiScale`, plays "essence_count" at the
/// flight's pitch when its sound is on, waits `PostDelay` and then calls its callback.
class UiEssence : public tw::Component {
 public:
  using OnComplete = tw::SmallFunction<void()>;

  static constexpr float UiScale = 0.6f;     ///< resting scale of the picture
  static constexpr float Duration = 0.25f;   ///< seconds of the flight
  static constexpr float PostDelay = 0.05f;  ///< seconds after arriving, before the callback

  /// Starts the flight to `to` with the picture of `amount`; returns `Duration` + `delay`.
  float StartTween(FlightEnd to, PlayerEssence::State amount, float delay, OnComplete callback,
                   float sfxPitch, bool playSfx);

  /// The pitch and sound flag the flight was started with.
  float Pitch() const { return pitch; }
  bool PlaysSound() const { return playSfx; }
  bool Flying() const { return flight.IsActive(); }
  /// The flight's position now, pixels from the screen's lower-left corner.
  tw::Vec2 ScreenPosition() const { return screenPosition; }

  /// Puts the picture at a screen point (pixels from the lower-left corner).
  void PlaceAtScreen(tw::Vec2 screen);
  /// A move and a scale that run before the flight (the burst of the mission panel, the spread of
  /// game-over pieces); both are killed when the flight begins.
  void SetBurst(tw::Tween move, tw::Tween scale);

  /// Fields: "essence3", "essence9" (sprite names of the pictures of a three and a nine).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  friend class EssenceTweener;
  void Begin();
  void Step(float seconds);
  void Land();
  void KillTweens();

  EssenceTweener* owner = nullptr;
  tw::UiImage* image = nullptr;
  tw::Canvas* canvas = nullptr;
  std::string essence1, essence3, essence9;
  FlightEnd target;
  OnComplete callback;
  tw::Tween flight, burstMove, burstScale;
  tw::Vec2 screenPosition, startScreen, endScreen;
  tw::Vec3 startScale{UiScale, UiScale, 1};
  float pitch = 1;
  bool playSfx = false;
  bool sounded = false;
};

}  // namespace tidewell
