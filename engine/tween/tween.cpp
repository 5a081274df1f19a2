// Tween handles: creation, settings and control, each looked up in the current tween system.
#include "engine/tween/tween.h"

#include <algorithm>
#include <cassert>

#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace tw {

// Turns calls on a handle into work on a pooled record. The slot and generation are looked up
// afresh through Find on each call, so a stale handle or an absent system gives nullptr and the
// call does nothing or answers a default. Settings are written straight into the record for later
// steps to read. Kill, Complete, Goto and Restart go on to the TweenSystem, which Find has by then
// shown to exist.
detail::TweenRecord* Tween::Find(uint32_t slot, uint32_t generation) {
  TweenSystem* s = TweenSystem::Current();
  return s ? s->Lookup(slot, generation) : nullptr;
}

Tween Tween::Create(detail::ValueKind kind, float duration) {
  TweenSystem* s = TweenSystem::Current();
  assert(s && "make a tw::TweenSystem after the Runtime before making tweens");
  if (!s) return {};
  // Allocate returns a record already reset to defaults, playing and in the active list, so only
  // the kind and duration remain to be filled in. A negative duration becomes 0.
  uint32_t slot = s->Allocate();
  detail::TweenRecord& r = s->Record(slot);
  r.kind = kind;
  r.duration = std::max(0.0f, duration);
  return Tween(slot, r.generation);
}

Tween Tween::DelayedCall(float seconds, TweenCallback callback) {
  // With no value and no duration, Apply finishes the tween on the first step that gets past the
  // delay, which runs onComplete and then auto-kills it. Without a system the callback is dropped
  // unrun.
  Tween t = Create(detail::ValueKind::None, 0);
  if (auto* r = Find(t.slot_, t.generation_)) {
    r->delay = std::max(0.0f, seconds);
    r->onComplete = std::move(callback);
  }
  return t;
}

void Tween::SetAccessors(detail::Getter getter, detail::Setter setter) {
  if (auto* r = Find(slot_, generation_)) {
    r->getter = std::move(getter);
    r->setter = std::move(setter);
  }
}

void Tween::SetFromTo(const detail::Packed* from, const detail::Packed& to) {
  if (auto* r = Find(slot_, generation_)) {
    std::copy(std::begin(to.v), std::end(to.v), std::begin(r->to));
    // A null from leaves fromSet alone, so Startup reads the getter once the delay has passed.
    if (from) {
      r->fromSet = true;
      std::copy(std::begin(from->v), std::end(from->v), std::begin(r->from));
    }
  }
}

Tween& Tween::FromPacked(const detail::Packed& value) {
  if (auto* r = Find(slot_, generation_)) {
    r->fromSet = true;
    std::copy(std::begin(value.v), std::end(value.v), std::begin(r->from));
  }
  return *this;
}

Tween& Tween::SetEase(EaseType ease) {
  if (auto* r = Find(slot_, generation_)) r->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* r = Find(slot_, generation_)) r->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (auto* r = Find(slot_, generation_)) r->relative = relative;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* r = Find(slot_, generation_)) {
    // A tween with a parent cannot run for ever, since a sequence needs a finite length: there -1
    // gives 1. Zero also gives 1.
    r->loops = loops < 0 ? (r->parent == detail::kNoRecord ? -1 : 1) : std::max(1, loops);
    r->loopType = type;
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* r = Find(slot_, generation_)) r->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetTimeBase(TimeBase base) {
  if (auto* r = Find(slot_, generation_)) r->base = base;
  return *this;
}

Tween& Tween::SetTimeline(Timeline* timeline) {
  if (auto* r = Find(slot_, generation_)) {
    r->timeline = timeline;
    // The flag remembers that a time line was given, so LinkBroken can tell one that is gone from
    // one never set. Passing null returns the tween to scaled time, even if it ran unscaled
    // before.
    r->hasTimeline = timeline != nullptr;
    r->base = timeline ? TimeBase::Timeline : TimeBase::Scaled;
  }
  return *this;
}

Tween& Tween::SetLink(GameObject* obj) {
  if (auto* r = Find(slot_, generation_)) {
    r->link = obj;
    r->hasLink = obj != nullptr;
  }
  return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
  if (auto* r = Find(slot_, generation_)) r->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
  if (auto* r = Find(slot_, generation_)) r->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
  if (auto* r = Find(slot_, generation_)) r->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
  if (auto* r = Find(slot_, generation_)) r->onKill = std::move(callback);
  return *this;
}

void Tween::Play() {
  // A completed tween stays stopped here; Restart, or a Goto back before the end, clears completed
  // first.
  if (auto* r = Find(slot_, generation_); r && !r->completed) r->playing = true;
}

void Tween::Pause() {
  if (auto* r = Find(slot_, generation_)) r->playing = false;
}

void Tween::TogglePause() {
  if (auto* r = Find(slot_, generation_)) {
    if (r->playing) {
      r->playing = false;
    } else if (!r->completed) {
      r->playing = true;
    }
  }
}

void Tween::Kill(bool complete) {
  if (Find(slot_, generation_)) TweenSystem::Current()->Kill(slot_, complete);
}

void Tween::Complete() {
  if (Find(slot_, generation_)) TweenSystem::Current()->Complete(slot_);
}

void Tween::Goto(float seconds, bool andPlay) {
  if (Find(slot_, generation_)) TweenSystem::Current()->Goto(slot_, seconds, andPlay);
}

void Tween::Restart(bool includeDelay) {
  if (Find(slot_, generation_)) TweenSystem::Current()->Restart(slot_, includeDelay);
}

void Tween::RestartPacked(const detail::Packed& from, const detail::Packed& to, float duration) {
  auto* r = Find(slot_, generation_);
  if (!r || r->isSequence) return;
  r->fromSet = true;
  r->relative = false;
  // Start and change are written directly because Startup runs once per record and Restart does
  // not repeat it. From 2 to 5 gives a change of 3. If the tween has not started yet, Startup
  // works out the same numbers from the fields set here.
  for (int i = 0; i < 4; ++i) {
    r->from[i] = from.v[i];
    r->to[i] = to.v[i];
    r->start[i] = from.v[i];
    r->change[i] = to.v[i] - from.v[i];
  }
  if (duration >= 0) r->duration = duration;
  TweenSystem::Current()->Restart(slot_, true);
}

bool Tween::IsActive() const { return Find(slot_, generation_) != nullptr; }

bool Tween::IsPlaying() const {
  const auto* r = Find(slot_, generation_);
  return r && r->playing && !r->completed;
}

bool Tween::IsComplete() const {
  const auto* r = Find(slot_, generation_);
  return r && r->completed;
}

float Tween::Elapsed() const {
  const auto* r = Find(slot_, generation_);
  // The record's elapsed includes the delay: with a delay of 0.5, elapsed 0.2 gives 0 and 1.25
  // gives 0.75.
  return r ? static_cast<float>(std::max(0.0, r->elapsed - r->delay)) : 0.0f;
}

float Tween::Duration() const {
  const auto* r = Find(slot_, generation_);
  return r ? r->duration : 0.0f;
}

float Tween::Delay() const {
  const auto* r = Find(slot_, generation_);
  return r ? r->delay : 0.0f;
}

EaseType Tween::GetEase() const {
  const auto* r = Find(slot_, generation_);
  return r ? r->ease : Ease::Default;
}

}  // namespace tw
