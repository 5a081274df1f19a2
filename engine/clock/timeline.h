// Per-object time lines: an object's own clock under a global clock (the character, enemies, eggs).
//
// A time line runs at its own local time scale times the rate of the global clock it is bound to
// (no clock: directly on the runtime's scaled frame time). Its time starts at 0 when it is made and
// never jumps: changing either time scale, or the clock, only changes how fast it runs from then on.
// Routines wait on it with `co_await tw::Seconds{s, &timeline}`, tweens can run on it, and the
// object's animators read AnimationSpeed() so that its animations follow the same pace.
// A routine waiting on a time line must stop before the time line is destroyed (a routine of a
// component on the same object does so by itself): the runtime keeps only a plain pointer to it.
#pragma once

#include <string>
#include <string_view>

#include "engine/clock/global_clock.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace tw {

class GameObject;

class Timeline final : public Component, public TimeSource {
 public:
  Timeline();
  /// Bound to the global clock `clockName` ("" for none), with its own local time scale.
  explicit Timeline(std::string_view clockName, float localTimeScale = 1);

  /// Binds to the global clock `name`, making it if needed; "" unbinds (runtime time only).
  void SetClock(std::string_view name);
  const std::string& ClockName() const { return clockName_; }
  /// The bound clock, or nullptr when unbound.
  GlobalClock* BoundClock() const { return clock_; }

  /// The time line's own factor, 1 by default; negative values count as 0.
  float LocalTimeScale() const { return localTimeScale_; }
  void SetLocalTimeScale(float scale);

  /// Effective time scale: own × the clock's effective time scale (the runtime's time scale included).
  float TimeScale() const;
  /// Speed for this object's animators: own × the clock's rate, to multiply the runtime's scaled
  /// frame time with (so the runtime's time scale is not counted twice).
  float AnimationSpeed() const;

  /// Seconds on this time line since it was made; never decreases.
  double Time() const;
  /// Seconds of the current frame on this time line: the runtime's scaled frame time × AnimationSpeed().
  float DeltaTime() const;
  /// The runtime's unscaled time and frame time (real seconds, as the frames measured them).
  double UnscaledTime() const;
  float UnscaledDeltaTime() const;
  double Now() const override { return Time(); }

  /// The time line on `obj` or the nearest of its parents; nullptr when there is none.
  static Timeline* Find(const GameObject& obj);
  /// The animation speed for `obj`'s animators: that of Find(obj), or 1 without a time line.
  static float AnimationSpeedOf(const GameObject& obj);

  /// Fields: "clock" (name of the global clock, "" or missing for none), "timeScale" (float).
  void ReadFields(const Fields& fields) override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  double ParentTime() const;
  void Remark();

  std::string clockName_;
  GlobalClock* clock_ = nullptr;
  float localTimeScale_ = 1;
  mutable ScaledTime time_;  // over ParentTime() at localTimeScale_
};

}  // namespace tw
