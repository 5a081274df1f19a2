// One pooled tween or sequence, as the tween system keeps it (internal to the tween facility).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/clock/timeline.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace tw::detail {

inline constexpr uint32_t kNoRecord = std::numeric_limits<uint32_t>::max();

/// A tween or a callback placed on a sequence's time line.
struct SequenceEntry {
  double at = 0;               ///< seconds from the sequence's start
  uint32_t child = kNoRecord;  ///< the nested tween, or kNoRecord for a callback
  uint32_t childGeneration = 0;
  TweenCallback callback;
  bool fired = false;  ///< the callback ran in the present loop
};

struct TweenRecord {
  uint32_t generation = 1;
  bool alive = false;
  bool isSequence = false;
  ValueKind kind = ValueKind::None;

  bool playing = true;
  bool started = false;  ///< start values taken, OnStart called
  bool completed = false;
  bool autoKill = true;
  bool relative = false;
  bool fromSet = false;
  bool hasLink = false;
  bool hasTimeline = false;
  EaseType ease = Ease::Default;
  TimeBase base = TimeBase::Scaled;
  LoopType loopType = LoopType::Restart;
  int loops = 1;  ///< -1: for ever
  float delay = 0;
  float duration = 0;  ///< seconds of one loop
  double elapsed = 0;  ///< seconds since the start, delay included

  float from[4] = {};    ///< explicit start value (fromSet)
  float to[4] = {};      ///< end value as given (an offset when relative)
  float start[4] = {};   ///< start value in use
  float change[4] = {};  ///< end minus start
  float value[4] = {};   ///< scratch for the value being set

  Getter getter;
  Setter setter;
  TweenCallback onStart, onUpdate, onComplete, onKill;
  Ref<GameObject> link;
  Ref<Timeline> timeline;

  uint32_t parent = kNoRecord;  ///< the sequence this tween belongs to
  std::vector<SequenceEntry> entries;
  double lastEntryAt = 0;    ///< where Join places the next tween
  int64_t sequenceLoop = 0;  ///< the loop the entries were last run in
};

// Frame times are floats summed into doubles: a tween whose end lies within this of the elapsed
// time counts as finished, so 60 frames of 1/60 s finish a 1 s tween.
inline constexpr double kEps = 1e-6;

inline int LoopCount(const TweenRecord& r) { return r.loops < 0 ? 1 : std::max(1, r.loops); }
/// Delay and every loop, seconds.
inline double Span(const TweenRecord& r) { return r.delay + static_cast<double>(r.duration) * LoopCount(r); }

}  // namespace tw::detail
