// The list of running animators and the per-frame step.
#include "engine/anim/animator_system.h"

#include <cassert>

#include "engine/anim/animator.h"

namespace tw {
namespace {
// Steps the listed animators in order each frame. Each animator stores its slot in systemIndex_
// (-1 when unlisted), so Add and Remove need no search and repeated calls do nothing. Removal
// during a step only empties the slot; Compact closes the gaps once no step is running.
AnimatorSystem* g_current = nullptr;
}

AnimatorSystem::AnimatorSystem(Runtime& runtime) : runtime_(&runtime) {
  assert(!g_current && "only one AnimatorSystem may exist at a time");
  g_current = this;
  runtime.AddSystem(Phase::Animators, this);
}

AnimatorSystem::~AnimatorSystem() {
  // Marking the animators unlisted makes a later Remove on them return early.
  for (Animator* a : list_)
    if (a) a->systemIndex_ = -1;
  if (Runtime::TryCurrent() == runtime_) runtime_->RemoveSystem(this);
  if (g_current == this) g_current = nullptr;
}

AnimatorSystem* AnimatorSystem::Current() { return g_current; }

void AnimatorSystem::Add(Animator* animator) {
  if (animator->systemIndex_ >= 0) return;
  animator->systemIndex_ = static_cast<int>(list_.size());
  list_.push_back(animator);
  ++count_;
}

void AnimatorSystem::Remove(Animator* animator) {
  int i = animator->systemIndex_;
  if (i < 0) return;
  list_[static_cast<size_t>(i)] = nullptr;
  animator->systemIndex_ = -1;
  --count_;
  if (stepping_ == 0) Compact();
}

// Keeps the order: a, null, c becomes a, c, and c's index drops from 2 to 1.
void AnimatorSystem::Compact() {
  size_t out = 0;
  for (size_t i = 0; i < list_.size(); ++i) {
    if (!list_[i]) continue;
    list_[i]->systemIndex_ = static_cast<int>(out);
    list_[out++] = list_[i];
  }
  list_.resize(out);
}

void AnimatorSystem::Step(const FrameTime& time) {
  ++stepping_;
  // Indexing, unlike an iterator, survives a reallocation by Add during the loop.
  for (size_t i = 0, n = list_.size(); i < n; ++i) {
    Animator* a = list_[i];
    if (!a) continue;
    a->Step(a->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
  }
  if (--stepping_ == 0) Compact();
}

}  // namespace tw
