// Sequence handles: laying out tweens, callbacks and intervals on one time line; seeking along it.
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cassert>

#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace tw {

Sequence Sequence::Create() {
  TweenSystem* s = TweenSystem::Current();
  assert(s && "make a tw::TweenSystem after the Runtime before making sequences");
  if (!s) return {};
  uint32_t slot = s->Allocate();
  s->MakeSequence(slot);
  // The generation tells this sequence from a later user of the same slot. The methods below look
  // both up on each call and do nothing when the lookup fails, so a chain on a dead handle simply
  // runs through.
  return Sequence(Tween(slot, s->Record(slot).generation));
}

Sequence& Sequence::Append(Tween tween) {
  TweenSystem* s = TweenSystem::Current();
  if (auto* r = s ? s->Lookup(slot_, generation_) : nullptr)
    s->Nest(slot_, tween.slot_, tween.generation_, r->duration);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  TweenSystem* s = TweenSystem::Current();
  // Uses the last entry's start, not the sequence's end: after a tween was appended at 2 seconds,
  // a joined one starts at 2 as well, however long the first is.
  if (auto* r = s ? s->Lookup(slot_, generation_) : nullptr)
    s->Nest(slot_, tween.slot_, tween.generation_, r->lastEntryAt);
  return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
  TweenSystem* s = TweenSystem::Current();
  if (s && s->Lookup(slot_, generation_)) s->Nest(slot_, tween.slot_, tween.generation_, seconds);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenSystem* s = TweenSystem::Current();
  // The record is changed directly here, so the check for a started sequence is made on the spot.
  // A negative or NaN length adds nothing, as std::max then returns its 0. The last entry's start
  // is not moved, so a later Join ignores the pause.
  if (auto* r = s ? s->Lookup(slot_, generation_) : nullptr; r && !r->started)
    r->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
  TweenSystem* s = TweenSystem::Current();
  if (auto* r = s ? s->Lookup(slot_, generation_) : nullptr)
    s->NestCallback(slot_, r->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
  TweenSystem* s = TweenSystem::Current();
  if (s && s->Lookup(slot_, generation_)) s->NestCallback(slot_, seconds, std::move(callback));
  return *this;
}

// ---- seeking: a sequence's time line moved to a point, every entry on it brought along ----------

using detail::kEps;
using detail::kNoRecord;
using detail::SequenceEntry;
using detail::Span;
using detail::TweenRecord;

// Returns false when a callback or tween run on the way ended the sequence; its record must not be
// used after that. Going to an earlier loop finishes nothing and only resets the entries before
// seeking.
bool TweenSystem::SequenceSeek(uint32_t seq, int64_t loop, double local) {
  TweenRecord& r = Record(seq);
  const uint32_t generation = r.generation;
  if (loop != r.sequenceLoop) {
    if (loop > r.sequenceLoop) {
      // Finish the loop we were in, then run any loops skipped whole by a long step.
      if (!SeekEntries(seq, r.duration)) return false;
      // Going from loop 0 to loop 3, loop 0 is finished above, loops 1 and 2 run whole here, and
      // loop 3 is sought at the end.
      for (int64_t l = r.sequenceLoop + 1; l < loop; ++l) {
        ResetEntries(seq);
        if (!SeekEntries(seq, r.duration)) return false;
      }
    }
    if (!Alive(seq, generation)) return false;
    ResetEntries(seq);
    r.sequenceLoop = loop;
  }
  return SeekEntries(seq, local);
}

// Clears the marks that keep entries from running again. A child's elapsed time is left alone,
// because SeekEntries needs it to see which children must be wound back.
void TweenSystem::ResetEntries(uint32_t seq) {
  TweenRecord& r = Record(seq);
  for (SequenceEntry& e : r.entries) {
    e.fired = false;
    if (e.child == kNoRecord || !Alive(e.child, e.childGeneration)) continue;
    TweenRecord& c = Record(e.child);
    c.completed = false;
    if (c.isSequence) {
      ResetEntries(e.child);
      c.sequenceLoop = 0;
    }
  }
}

bool TweenSystem::SeekEntries(uint32_t seq, double local) {
  TweenRecord& r = Record(seq);
  // Callbacks can kill the sequence, and the slot number alone would not show that, so the
  // generation is compared after each of them.
  const uint32_t generation = r.generation;
  // Entries cannot be added once the sequence has started, so the vector stays put here.
  for (size_t i = 0; i < r.entries.size(); ++i) {
    SequenceEntry& e = r.entries[i];
    if (e.child == kNoRecord) {
      // The tolerance lets a callback fire when the time reached falls a rounding error short of
      // its point.
      if (local + kEps >= e.at) {
        if (!e.fired) {
          // Set before the call, so a seek made from inside the callback finds it already fired.
          e.fired = true;
          if (e.callback) e.callback();
          if (!Alive(seq, generation)) return false;
        }
      } else {
        // Moving back before the point arms the callback for the next pass.
        e.fired = false;
      }
      continue;
    }
    if (!Alive(e.child, e.childGeneration)) continue;
    TweenRecord& c = Record(e.child);
    if (LinkBroken(c)) {
      Kill(e.child, false);
      if (!Alive(seq, generation)) return false;
      continue;
    }
    double cpos = local - e.at;
    double span = Span(c);
    if (cpos < -kEps) {
      // Not reached in this pass: a child that had run is wound back to its start.
      if (c.elapsed > 0) {
        c.elapsed = 0;
        c.completed = false;
        Apply(e.child);
        if (!Alive(seq, generation)) return false;
      }
      continue;
    }
    // A long step may overshoot the child: one of 1 second placed at 2, sought at 5, has a
    // position of 3 and is held at 1.
    double at = std::clamp(cpos, 0.0, span);
    // A finished child still at its end is not applied again while the sequence runs on past it.
    if (c.completed && at >= span - kEps) continue;
    // Back inside its span the child is open again, so its end can be reached a second time.
    if (at < span - kEps) c.completed = false;
    // Apply is given only the slot, so the position has to be in the record first.
    c.elapsed = at;
    Apply(e.child);
    if (!Alive(seq, generation)) return false;
  }
  return true;
}

}  // namespace tw
