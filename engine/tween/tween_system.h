// The tween system: owns every tween record in a pool and steps them in the tween phase of a frame.
//
// Make one after the runtime (`tw::Runtime rt; tw::TweenSystem tweens;`); it adds itself to the
// runtime's Phase::Tweens and becomes the system that Tween and Sequence calls go to. Records are
// reused once killed, so steady play makes no allocations; a killed record is recycled only at the
// end of the next step, so a kill never frees the callback that is running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/small_function.h"

namespace tw {

class GameObject;

namespace detail {
struct TweenRecord;
struct SequenceEntry;
}  // namespace detail

class TweenSystem final : public System {
 public:
  explicit TweenSystem(Runtime& runtime = Runtime::Current());
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  /// The system tweens go to; nullptr when none exists (tween calls then do nothing).
  static TweenSystem* Current();

  void Step(const FrameTime& time) override;

  /// Live tweens and sequences, those inside sequences included.
  size_t Count() const { return live_; }
  /// Records made so far (live or waiting for reuse).
  size_t PoolSize() const { return recordCount_; }
  /// Makes room for `count` records at once, so that the first frames of play do not allocate.
  void Reserve(size_t count);

  /// Kills every tween (completing them first with `complete`).
  void KillAll(bool complete = false);
  /// Kills the tweens and sequences linked to `obj`; returns how many.
  int KillLinked(const GameObject* obj, bool complete = false);

 private:
  friend class Tween;
  friend class Sequence;

  // For Tween and Sequence: the handles' side of the records.
  detail::TweenRecord* Lookup(uint32_t slot, uint32_t generation);
  uint32_t Allocate();
  /// Makes a fresh record a sequence, giving it entry storage from earlier sequences.
  void MakeSequence(uint32_t slot);
  detail::TweenRecord& Record(uint32_t slot);
  void Kill(uint32_t slot, bool complete);
  void Complete(uint32_t slot);
  void Goto(uint32_t slot, double seconds, bool andPlay);
  void Restart(uint32_t slot, bool includeDelay);
  /// Adds `child` to sequence `seq` at `seconds`; false when the child cannot be nested (it is
  /// killed, already nested or started, or the sequence has started).
  bool Nest(uint32_t seq, uint32_t child, uint32_t childGeneration, double seconds);
  /// Adds a callback to sequence `seq` at `seconds`; false once the sequence has started.
  bool NestCallback(uint32_t seq, double seconds, SmallFunction<void()> callback);

  bool Alive(uint32_t slot, uint32_t generation) const;
  bool LinkBroken(const detail::TweenRecord& r) const;
  void Apply(uint32_t slot);
  bool SequenceSeek(uint32_t seq, int64_t loop, double local);
  bool SeekEntries(uint32_t seq, double local);
  void ResetEntries(uint32_t seq);
  void Startup(detail::TweenRecord& r);
  void JumpToEnd(detail::TweenRecord& r);
  void Free(uint32_t slot);

  Runtime* runtime_;
  uint32_t NewRecord();
  const detail::TweenRecord& Record(uint32_t slot) const;

  // Records live in fixed chunks, so they stay put while callbacks make more.
  static constexpr uint32_t kChunk = 64;
  std::vector<std::unique_ptr<detail::TweenRecord[]>> chunks_;
  uint32_t recordCount_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;
  std::vector<uint32_t> freeScratch_;
  std::vector<std::vector<detail::SequenceEntry>> spareEntries_;  // keeps sequences from allocating
  std::vector<uint32_t> active_;                                  // top-level records in creation order
  size_t live_ = 0;
};

}  // namespace tw
