// Sequence handles: laying out tweens, callbacks and intervals on one time line.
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

}  // namespace tw
