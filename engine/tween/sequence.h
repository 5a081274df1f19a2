// Sequences: tweens, callbacks and pauses laid out on one time line and run as a single tween.
//
//   auto s = tw::Sequence::Create();
//   s.Append(move).Insert(0, scale).AppendCallback([] { PlaySound(); }).AppendInterval(0.05f);
//   s.OnComplete([this] { Finish(); }).SetLink(&gameObject());
//
// A sequence owns the tweens added to it: they run on the sequence's time (their own time base,
// pause state and auto-kill no longer count), keep their delay, ease, loops and callbacks, and die
// with the sequence. Add a tween before it starts and configure it before adding it: its length is
// taken when it is added. Entries that meet in one step run in time order, entries at the same time
// in the order they were added. Ease and Yoyo loops have no effect on a sequence itself.
#pragma once

#include "engine/tween/tween.h"

namespace tw {

class Sequence : public Tween {
 public:
  Sequence() = default;
  /// An empty, playing sequence.
  static Sequence Create();

  /// Adds `tween` at the end of the sequence (its present length).
  Sequence& Append(Tween tween);
  /// Adds `tween` at the start time of the entry appended or inserted last.
  Sequence& Join(Tween tween);
  /// Adds `tween` at `seconds` from the sequence's start; the length grows if it ends later.
  Sequence& Insert(float seconds, Tween tween);
  /// Lengthens the sequence by `seconds`.
  Sequence& AppendInterval(float seconds);
  /// Calls `callback` when the sequence reaches its present end.
  Sequence& AppendCallback(TweenCallback callback);
  /// Calls `callback` when the sequence reaches `seconds`.
  Sequence& InsertCallback(float seconds, TweenCallback callback);

 private:
  explicit Sequence(Tween t) : Tween(t) {}
};

}  // namespace tw
