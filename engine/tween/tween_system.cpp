// The tween pool and the step: delays, start values, loops, completion, sequences and kills.
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/tween/tween_record.h"

namespace tw {

using detail::kEps;
using detail::kNoRecord;
using detail::LoopCount;
using detail::SequenceEntry;
using detail::Span;
using detail::TweenRecord;

namespace {
// Runs tweens from a pool of records addressed by slot, with a generation that tells one use of a
// slot from the next. Step adds frame time to the playing top-level tweens and calls Apply, which
// turns elapsed time into a loop and a position, sets the value and fires the callbacks. Complete,
// Goto and a completing Kill move elapsed and use the same Apply. User code may kill the tween on
// the way, so Apply checks Alive after calling it. A killed slot is reused only after Step has
// dropped it from active_.
TweenSystem* g_current = nullptr;
}  // namespace

TweenSystem::TweenSystem(Runtime& runtime) : runtime_(&runtime) {
  assert(!g_current && "only one TweenSystem may exist at a time");
  g_current = this;
  runtime.AddSystem(Phase::Tweens, this);
}

TweenSystem::~TweenSystem() {
  if (Runtime::TryCurrent() == runtime_) runtime_->RemoveSystem(this);
  if (g_current == this) g_current = nullptr;
}

TweenSystem* TweenSystem::Current() { return g_current; }

// Growing the pool adds a chunk and leaves existing records where they are, so a reference held
// across a callback survives new tweens. Slot kChunk + 3 is chunk 1, index 3.
TweenRecord& TweenSystem::Record(uint32_t slot) { return chunks_[slot / kChunk][slot % kChunk]; }
const TweenRecord& TweenSystem::Record(uint32_t slot) const { return chunks_[slot / kChunk][slot % kChunk]; }

uint32_t TweenSystem::NewRecord() {
  if (recordCount_ % kChunk == 0) {
    chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
    // The lists of slots grow with the pool, in the frame that grows it anyway, so that freeing or
    // starting every record later never reallocates them.
    const size_t records = recordCount_ + kChunk;
    active_.reserve(records);
    pendingFree_.reserve(records);
    freeScratch_.reserve(records);
    free_.reserve(records);
    spareEntries_.reserve(records);
  }
  return recordCount_++;
}

void TweenSystem::Reserve(size_t count) {
  while (recordCount_ < count) free_.push_back(NewRecord());
}

bool TweenSystem::Alive(uint32_t slot, uint32_t generation) const {
  if (slot >= recordCount_) return false;
  const TweenRecord& r = Record(slot);
  return r.alive && r.generation == generation;
}

TweenRecord* TweenSystem::Lookup(uint32_t slot, uint32_t generation) {
  // Record generations start at 1 and skip 0, so a default handle (slot 0, generation 0) matches
  // nothing.
  if (generation == 0 || !Alive(slot, generation)) return nullptr;
  return &Record(slot);
}

uint32_t TweenSystem::Allocate() {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = NewRecord();
  }
  TweenRecord& r = Record(slot);
  // The reset below would put the generation back to 1. A slot killed twice is at 3; back at 1, it
  // would answer to its very first handle.
  uint32_t generation = r.generation;
  r = TweenRecord{};
  r.generation = generation;
  r.alive = true;
  active_.push_back(slot);
  ++live_;
  return slot;
}

void TweenSystem::MakeSequence(uint32_t slot) {
  TweenRecord& r = Record(slot);
  r.isSequence = true;
  if (!spareEntries_.empty()) {
    r.entries = std::move(spareEntries_.back());
    spareEntries_.pop_back();
  }
}

void TweenSystem::Free(uint32_t slot) {
  TweenRecord& r = Record(slot);
  r.getter.Reset();
  r.setter.Reset();
  r.onStart.Reset();
  r.onUpdate.Reset();
  r.onComplete.Reset();
  r.onKill.Reset();
  if (r.entries.capacity() > 0) {
    r.entries.clear();
    spareEntries_.push_back(std::move(r.entries));
    r.entries = std::vector<SequenceEntry>();
  }
  r.link.Reset();
  r.timeline.Reset();
  // Listed last, so a tween made by one of the destructors above cannot be handed this slot while
  // it is being emptied.
  free_.push_back(slot);
}

bool TweenSystem::LinkBroken(const TweenRecord& r) const {
  if (r.hasLink && !r.link.Get()) return true;
  // A nested tween runs on its sequence's time, so losing its own time line does not matter.
  return r.parent == kNoRecord && r.base == TimeBase::Timeline && r.hasTimeline && !r.timeline.Get();
}

// ---- step ----------------------------------------------------------------------------------------

void TweenSystem::Step(const FrameTime& time) {
  // Tweens made during the step are appended beyond n and first advance in the next frame.
  for (size_t i = 0, n = active_.size(); i < n; ++i) {
    uint32_t slot = active_[i];
    TweenRecord& r = Record(slot);
    if (!r.alive || r.parent != kNoRecord) continue;
    if (LinkBroken(r)) {
      Kill(slot, false);
      continue;
    }
    // Comes after the link test, so a paused tween still goes away with its object.
    if (!r.playing || r.completed) continue;
    float dt = time.deltaTime;
    if (r.base == TimeBase::Unscaled) {
      dt = time.unscaledDeltaTime;
    } else if (r.base == TimeBase::Timeline && r.hasTimeline) {
      dt = r.timeline->DeltaTime();
    }
    r.elapsed += dt;
    Apply(slot);
  }

  // Compacts in place, keeping the order; nested tweens leave too, as their sequence drives them.
  // This must precede the freeing: a slot reused while still listed would be in active_ twice and
  // advance double.
  size_t w = 0;
  for (uint32_t slot : active_) {
    const TweenRecord& r = Record(slot);
    if (r.alive && r.parent == kNoRecord) active_[w++] = slot;
  }
  active_.resize(w);

  // Freeing runs destructors of captured state, which may kill more: those wait for the next step.
  freeScratch_.swap(pendingFree_);
  for (uint32_t slot : freeScratch_) Free(slot);
  freeScratch_.clear();
}

void TweenSystem::Startup(TweenRecord& r) {
  r.started = true;
  if (r.kind == detail::ValueKind::None) return;
  if (r.fromSet) {
    std::copy(std::begin(r.from), std::end(r.from), std::begin(r.start));
  } else if (r.getter) {
    r.getter(r.start);
  }
  // With start 2 and to 5, an absolute tween changes by 3 and ends at 5; a relative one changes by
  // 5 and ends at 7.
  for (int i = 0; i < 4; ++i) r.change[i] = r.relative ? r.to[i] : r.to[i] - r.start[i];
}

void TweenSystem::Apply(uint32_t slot) {
  TweenRecord& r = Record(slot);
  const uint32_t generation = r.generation;
  double pos = r.elapsed - r.delay;
  // The tolerance absorbs rounding in the summed frame times: a pos of -1e-7 counts as 0 and
  // starts the tween now, not a frame later.
  if (pos < -kEps) return;  // still in the delay
  if (pos < 0) pos = 0;

  if (!r.started) {
    Startup(r);
    if (!Alive(slot, generation)) return;
    if (r.onStart) {
      r.onStart();
      if (!Alive(slot, generation)) return;
    }
  }

  const bool forever = r.loops < 0;
  const int loops = LoopCount(r);
  const double d = r.duration;
  bool finishing = false;
  int64_t loop = 0;
  double local = 0;
  if (d <= 0) {
    finishing = true;
    loop = loops - 1;
  } else if (!forever && pos >= d * loops - kEps) {
    // Pinned to the end of the last loop. With two loops of 1 s, pos 2.0 would otherwise give loop
    // 2 at 0 s, and a restarting tween would finish on its start value.
    finishing = true;
    loop = loops - 1;
    local = d;
  } else {
    loop = static_cast<int64_t>(std::floor(pos / d));
    local = std::clamp(pos - static_cast<double>(loop) * d, 0.0, d);
  }

  if (r.isSequence) {
    if (!SequenceSeek(slot, loop, local)) return;
  } else if (r.kind != detail::ValueKind::None && r.setter) {
    double t = d > 0 ? local / d : 1.0;
    // Odd loops mirror t before easing, so the way back retraces the same curve: a quarter into
    // loop 1 gives t 0.75.
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
    float e = Ease::Evaluate(r.ease, static_cast<float>(t));
    // Whole loops add whole changes: start 0 and change 10, halfway through loop 2 with linear
    // easing, gives 25.
    if (r.loopType == LoopType::Incremental) e += static_cast<float>(loop);
    for (int i = 0; i < 4; ++i) r.value[i] = r.start[i] + r.change[i] * e;
    r.setter(r.value);
    if (!Alive(slot, generation)) return;
  }

  if (r.onUpdate) {
    r.onUpdate();
    if (!Alive(slot, generation)) return;
  }
  if (finishing && !r.completed) {
    // Set before the callback, so that a Restart made inside it is not undone.
    r.completed = true;
    r.playing = false;
    if (r.onComplete) {
      r.onComplete();
      if (!Alive(slot, generation)) return;
    }
    // OnComplete may have restarted it.
    if (r.completed && r.autoKill && r.parent == kNoRecord) Kill(slot, false);
  }
}

// ---- sequences -----------------------------------------------------------------------------------

bool TweenSystem::Nest(uint32_t seq, uint32_t child, uint32_t childGeneration, double seconds) {
  if (child == seq || !Alive(child, childGeneration)) return false;
  TweenRecord& s = Record(seq);
  TweenRecord& c = Record(child);
  if (!s.isSequence || s.started || c.parent != kNoRecord || c.started || c.elapsed > 0) return false;
  // Walks up the ancestors to refuse a cycle: with B inside A, A cannot go into B.
  for (uint32_t p = s.parent; p != kNoRecord; p = Record(p).parent)
    if (p == child) return false;
  c.parent = seq;
  if (c.loops < 0) c.loops = 1;
  if (seconds < 0) seconds = 0;
  SequenceEntry e;
  e.at = seconds;
  e.child = child;
  e.childGeneration = childGeneration;
  // upper_bound places an entry after those with the same time, so ties keep the order in which
  // they were added.
  auto pos = std::upper_bound(s.entries.begin(), s.entries.end(), seconds,
                              [](double t, const SequenceEntry& x) { return t < x.at; });
  s.entries.insert(pos, std::move(e));
  // Span is read now, so later changes to the child's delay, duration or loops do not lengthen the
  // sequence. A child at 1.5 with a delay of 0.5 and two loops of 1 s makes it at least 4 s long.
  s.duration = static_cast<float>(std::max(static_cast<double>(s.duration), seconds + Span(c)));
  s.lastEntryAt = seconds;
  return true;
}

bool TweenSystem::NestCallback(uint32_t seq, double seconds, TweenCallback callback) {
  TweenRecord& s = Record(seq);
  if (!s.isSequence || s.started) return false;
  if (seconds < 0) seconds = 0;
  SequenceEntry e;
  e.at = seconds;
  e.callback = std::move(callback);
  auto pos = std::upper_bound(s.entries.begin(), s.entries.end(), seconds,
                              [](double t, const SequenceEntry& x) { return t < x.at; });
  s.entries.insert(pos, std::move(e));
  // A callback takes no time, so the sequence only has to reach its moment; lastEntryAt stays with
  // the last tween.
  s.duration = static_cast<float>(std::max(static_cast<double>(s.duration), seconds));
  return true;
}

// ---- control -------------------------------------------------------------------------------------

void TweenSystem::JumpToEnd(TweenRecord& r) {
  if (r.loops < 0) {
    // For ever: end at the close of the present loop.
    double pos = std::max(0.0, r.elapsed - r.delay);
    // With duration 2 and pos 5, two loops are done and the third is running, so loops becomes 3
    // and the end lies 6 s after the delay.
    r.loops = r.duration > 0 ? static_cast<int>(std::floor(pos / r.duration)) + 1 : 1;
  }
  r.elapsed = Span(r);
}

void TweenSystem::Kill(uint32_t slot, bool complete) {
  TweenRecord& r = Record(slot);
  if (!r.alive) return;
  const uint32_t generation = r.generation;
  if (complete && !r.completed) {
    r.autoKill = false;  // we kill it below ourselves
    JumpToEnd(r);
    Apply(slot);
    if (!Alive(slot, generation)) return;
  }
  // Marked dead before the children and OnKill run, so a Kill of this slot made from there returns
  // at once and its handles already read as inactive.
  r.alive = false;
  if (++r.generation == 0) r.generation = 1;
  --live_;
  pendingFree_.push_back(slot);
  for (const SequenceEntry& e : r.entries)
    if (e.child != kNoRecord && Alive(e.child, e.childGeneration)) Kill(e.child, false);
  // The record is only reused after the step, so the callback stays valid while it runs.
  if (r.onKill) r.onKill();
}

void TweenSystem::Complete(uint32_t slot) {
  TweenRecord& r = Record(slot);
  if (!r.alive || r.completed) return;
  // Applying would call the setter, which may reach into the destroyed object, so the tween is
  // killed instead of completed.
  if (LinkBroken(r)) {
    Kill(slot, false);
    return;
  }
  JumpToEnd(r);
  Apply(slot);
}

void TweenSystem::Goto(uint32_t slot, double seconds, bool andPlay) {
  TweenRecord& r = Record(slot);
  if (!r.alive) return;
  if (LinkBroken(r)) {
    Kill(slot, false);
    return;
  }
  double total = r.loops < 0 ? INFINITY : static_cast<double>(r.duration) * LoopCount(r);
  double s = std::clamp(seconds, 0.0, total);
  r.elapsed = r.delay + s;
  // Moving back from the end reopens a completed tween, though it stays paused unless andPlay is
  // set.
  if (s < total - kEps) r.completed = false;
  if (andPlay) r.playing = true;
  Apply(slot);
}

void TweenSystem::Restart(uint32_t slot, bool includeDelay) {
  TweenRecord& r = Record(slot);
  if (!r.alive) return;
  // The started flag is kept, so a tween that has already started uses its start values again and
  // does not repeat OnStart. No value is set here; that waits for the next Apply.
  r.elapsed = includeDelay ? 0.0 : r.delay;
  r.completed = false;
  r.playing = true;
  if (r.isSequence) {
    ResetEntries(slot);
    r.sequenceLoop = 0;
  }
}

void TweenSystem::KillAll(bool complete) {
  for (size_t i = 0, n = recordCount_; i < n; ++i) {
    const TweenRecord& r = Record(static_cast<uint32_t>(i));
    if (r.alive && r.parent == kNoRecord) Kill(static_cast<uint32_t>(i), complete);
  }
}

int TweenSystem::KillLinked(const GameObject* obj, bool complete) {
  int count = 0;
  for (size_t i = 0, n = recordCount_; i < n; ++i) {
    const TweenRecord& r = Record(static_cast<uint32_t>(i));
    // Nested tweens are matched here too. One already taken down by its sequence's kill is dead
    // when the loop reaches it and is not counted.
    if (r.alive && r.hasLink && r.link.GetEvenIfDestroying() == obj) {
      Kill(static_cast<uint32_t>(i), complete);
      ++count;
    }
  }
  return count;
}

}  // namespace tw
