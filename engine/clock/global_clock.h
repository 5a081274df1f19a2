// Named global clocks: shared time bases whose time scale the game sets (the "Game" clock).
//
// A clock's time runs at its local time scale times its parent's rate; a clock without a parent runs
// on the runtime's scaled frame time, so the runtime's time scale applies to every clock. Time is
// computed from the runtime's time when asked (no per-frame stepping), and a change of time scale
// takes effect from the moment it is made: the clock's time never jumps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace tw {

/// Time integrated over a parent time at a rate that changes now and then (the scheme under clocks
/// and time lines): re-marked at every change of rate or parent, and kept from going back when the
/// parent's time restarts (a new runtime, a reset).
class ScaledTime {
 public:
  /// Carries on from `from` seconds, measured from the parent's time `parentNow`.
  void Mark(double from, double parentNow) {
    base_ = from;
    lastParent_ = mark_ = parentNow;
  }
  /// Back to 0 seconds at the parent's time `parentNow`.
  void Reset(double parentNow) {
    last_ = 0;
    Mark(0, parentNow);
  }
  /// Seconds at the parent's time `parentNow`, running at `rate` since the last mark; never decreases.
  double At(double parentNow, float rate);

 private:
  // At() = base_ + (parentNow - mark_) * rate; last_ and lastParent_ are what the last call saw.
  double base_ = 0;
  double mark_ = 0;
  double last_ = 0;
  double lastParent_ = 0;
};

class GlobalClock final : public TimeSource {
 public:
  explicit GlobalClock(std::string_view name);

  const std::string& Name() const { return name_; }

  /// This clock's own factor, 1 by default; negative values count as 0 (a paused clock).
  float LocalTimeScale() const { return localTimeScale_; }
  void SetLocalTimeScale(float scale);

  /// The effective time scale: the local scales up the chain times the runtime's time scale.
  float TimeScale() const;
  /// The local scales up the chain: the factor applied to the runtime's scaled frame time.
  float Rate() const;

  GlobalClock* Parent() const { return parent_; }
  /// Puts this clock under `parent` (nullptr: directly on the runtime's time). A parent that would
  /// make a cycle is refused and false returned. The clock's time stays continuous.
  bool SetParent(GlobalClock* parent);

  /// Seconds on this clock since it was made (or last reset); never decreases.
  double Time() const;
  /// Seconds of the current frame on this clock: the runtime's scaled frame time times Rate().
  float DeltaTime() const;
  double Now() const override { return Time(); }

 private:
  friend class ClockRegistry;
  double ParentTime() const;
  void ResetState();

  std::string name_;
  float localTimeScale_ = 1;
  GlobalClock* parent_ = nullptr;
  mutable ScaledTime time_;  // over ParentTime() at localTimeScale_
};

/// The global clock named `name`, made with time scale 1 and no parent on first use. The reference
/// stays valid for the life of the process.
GlobalClock& Clock(std::string_view name);

/// The set of global clocks by name.
class ClockRegistry {
 public:
  /// Same as Clock(name).
  static GlobalClock& Get(std::string_view name);
  /// The clock named `name`, or nullptr when none was made yet.
  static GlobalClock* Find(std::string_view name);
  /// Number of clocks made so far.
  static size_t Count();
  /// Puts every clock back to time 0, time scale 1 and no parent (between tests). Clocks are kept, so
  /// references stay valid; time lines bound to them carry on from where they were.
  static void Reset();
};

}  // namespace tw
