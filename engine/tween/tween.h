// Tweens: a value moved from a start to an end over a duration along an easing curve, through a
// getter and a setter, stepped once per frame by the TweenSystem.
//
//   tw::Tween::To([this] { return speed_; }, [this](float v) { speed_ = v; }, 4.0f, 1.0f)
//       .SetEase(tw::EaseType::Linear).SetLink(&gameObject());
//
// Timing: a tween runs on scaled frame time unless told otherwise (SetTimeBase, SetTimeline). Tweens
// made before the tween phase of a frame advance in that same frame; tweens made inside a tween's
// callback advance from the next frame. The start value is read through the getter when the tween
// starts, that is after its delay (a From value skips the read). Each step calls the setter, then
// OnUpdate; the last step also calls OnComplete, after which the tween is killed unless auto-kill is
// off (then it stays, completed, until restarted or killed).
//
// A Tween is a handle: a slot and a generation. Once its tween is killed every call on the handle
// does nothing and every query answers as for no tween, even after the slot is reused.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/small_function.h"
#include "engine/tween/tween_value.h"

namespace tw {

class GameObject;
class Timeline;
namespace detail {
struct TweenRecord;
}

/// Which time a tween runs on.
enum class TimeBase : uint8_t {
  Scaled,    ///< the runtime's scaled frame time (default)
  Unscaled,  ///< the runtime's unscaled frame time (ignores every time scale)
  Timeline,  ///< a time line's frame time (set with SetTimeline)
};

enum class LoopType : uint8_t {
  Restart,      ///< each loop starts again from the start value
  Yoyo,         ///< every other loop runs backwards
  Incremental,  ///< each loop continues from where the last one ended
};

using TweenCallback = SmallFunction<void()>;

class Tween {
 public:
  Tween() = default;

  /// Tweens a value from its present value to `end` over `duration` seconds. The value's type is the
  /// getter's result: float, int (rounded to the nearest on each set), Vec2, Vec3 or Color.
  template <class G, class S>
  static Tween To(G getter, S setter, detail::ValueOf<G> end, float duration);
  /// Tweens from `from` to `to`; needs no getter.
  template <class T, class S>
  static Tween FromTo(S setter, T from, T to, float duration);
  /// Calls `callback` after `seconds` (a tween without a value that only completes).
  static Tween DelayedCall(float seconds, TweenCallback callback);

  // Settings; each returns the handle for chaining. Set them before the tween starts (after its
  // delay) unless said otherwise.
  /// May be changed at any time; takes effect at the next step.
  Tween& SetEase(EaseType ease);
  /// Seconds before the tween starts.
  Tween& SetDelay(float seconds);
  /// The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  /// Number of runs (-1 for ever, not allowed inside a sequence); 1 by default.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Off: the tween stays after completing (paused, complete) so that it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  Tween& SetTimeBase(TimeBase base);
  /// Runs on `timeline`'s frame time; the tween is killed if the time line is destroyed first.
  Tween& SetTimeline(Timeline* timeline);
  /// Kills the tween (without completing it) once `obj` is destroyed or its destruction requested.
  Tween& SetLink(GameObject* obj);
  /// Starts from this value instead of reading the getter.
  Tween& From(float value) { return FromPacked(detail::Pack(value)); }
  Tween& From(int value) { return FromPacked(detail::Pack(value)); }
  Tween& From(Vec2 value) { return FromPacked(detail::Pack(value)); }
  Tween& From(Vec3 value) { return FromPacked(detail::Pack(value)); }
  Tween& From(Color value) { return FromPacked(detail::Pack(value)); }
  /// Called once, when the tween starts (after its delay).
  Tween& OnStart(TweenCallback callback);
  /// Called after every step that set the value (and at a Goto).
  Tween& OnUpdate(TweenCallback callback);
  /// Called when the end is reached (also by Complete and Kill(true)); not when killed otherwise.
  Tween& OnComplete(TweenCallback callback);
  /// Called when the tween is killed, however that happens (after OnComplete when it completes).
  Tween& OnKill(TweenCallback callback);

  // Control.
  void Play();
  void Pause();
  void TogglePause();
  /// Kills the tween; with `complete`, first jumps to the end (setting the end value and calling
  /// OnComplete). A tween looping for ever completes at the end of its present loop.
  void Kill(bool complete = false);
  /// Jumps to the end and completes; then kills it unless auto-kill is off.
  void Complete();
  /// Jumps to `seconds` after the delay (the delay counts as passed), sets the value there and calls
  /// OnUpdate; at or past the end it completes. Keeps playing or paused unless `andPlay`.
  void Goto(float seconds, bool andPlay = false);
  /// Runs again from the beginning (with the delay unless `includeDelay` is false) and plays.
  void Restart(bool includeDelay = true);
  /// Runs again, and plays, from `from` to `to` (absolute values), over `duration` seconds when it is
  /// 0 or more (else the same duration). The delay is run again.
  void Restart(float from, float to, float duration = -1) {
    RestartPacked(detail::Pack(from), detail::Pack(to), duration);
  }
  void Restart(int from, int to, float duration = -1) {
    RestartPacked(detail::Pack(from), detail::Pack(to), duration);
  }
  void Restart(Vec2 from, Vec2 to, float duration = -1) {
    RestartPacked(detail::Pack(from), detail::Pack(to), duration);
  }
  void Restart(Vec3 from, Vec3 to, float duration = -1) {
    RestartPacked(detail::Pack(from), detail::Pack(to), duration);
  }
  void Restart(Color from, Color to, float duration = -1) {
    RestartPacked(detail::Pack(from), detail::Pack(to), duration);
  }

  // Queries; a stale handle answers false / 0.
  /// The tween exists (not killed).
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  /// Exists, is not paused and has not completed.
  bool IsPlaying() const;
  bool IsComplete() const;
  /// Seconds run after the delay, loops included.
  float Elapsed() const;
  /// Seconds of one loop.
  float Duration() const;
  float Delay() const;
  EaseType GetEase() const;

  bool operator==(const Tween&) const = default;

 protected:
  Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  static Tween Create(detail::ValueKind kind, float duration);
  void SetAccessors(detail::Getter getter, detail::Setter setter);
  void SetFromTo(const detail::Packed* from, const detail::Packed& to);
  Tween& FromPacked(const detail::Packed& value);
  void RestartPacked(const detail::Packed& from, const detail::Packed& to, float duration);

  /// The live record of a handle, or nullptr.
  static detail::TweenRecord* Find(uint32_t slot, uint32_t generation);

  friend class Sequence;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  ///< 0: no tween
};

template <class G, class S>
Tween Tween::To(G getter, S setter, detail::ValueOf<G> end, float duration) {
  using T = detail::ValueOf<G>;
  static_assert(detail::kTweenable<T>, "tweens animate float, int, Vec2, Vec3 or Color");
  Tween t = Create(detail::KindOf<T>(), duration);
  t.SetAccessors(
      [g = std::move(getter)](float* out) mutable {
        detail::Packed p = detail::Pack(static_cast<T>(g()));
        for (int i = 0; i < 4; ++i) out[i] = p.v[i];
      },
      [s = std::move(setter)](const float* v) mutable { s(detail::Unpack<T>(v)); });
  t.SetFromTo(nullptr, detail::Pack(end));
  return t;
}

template <class T, class S>
Tween Tween::FromTo(S setter, T from, T to, float duration) {
  static_assert(detail::kTweenable<T>, "tweens animate float, int, Vec2, Vec3 or Color");
  Tween t = Create(detail::KindOf<T>(), duration);
  t.SetAccessors(nullptr, [s = std::move(setter)](const float* v) mutable { s(detail::Unpack<T>(v)); });
  detail::Packed f = detail::Pack(from);
  t.SetFromTo(&f, detail::Pack(to));
  return t;
}

}  // namespace tw
