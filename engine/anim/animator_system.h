// The animator system: steps every active and enabled animator once per frame, after tweens.
//
// Make one after the runtime (`tw::Runtime rt; tw::AnimatorSystem animators;`) and before the
// scene; it adds itself to the runtime's Phase::Animators. Animators join its list when enabled
// and leave it when disabled or destroyed. Animators enabled during a step wait for the next one.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/runtime.h"

namespace tw {

class Animator;

class AnimatorSystem final : public System {
 public:
  explicit AnimatorSystem(Runtime& runtime = Runtime::Current());
  ~AnimatorSystem() override;
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  /// The system animators register with; nullptr when none exists (animators then stand still).
  static AnimatorSystem* Current();

  void Step(const FrameTime& time) override;

  /// Animators in the list (active and enabled ones).
  size_t Count() const { return count_; }
  /// Makes room for `count` animators, so that the first frames of play do not allocate.
  void Reserve(size_t count) { list_.reserve(count); }

  // For Animator.
  void Add(Animator* animator);
  void Remove(Animator* animator);

 private:
  void Compact();

  Runtime* runtime_;
  std::vector<Animator*> list_;  // enable order; nullptr where removed until compaction
  size_t count_ = 0;
  int stepping_ = 0;
};

}  // namespace tw
