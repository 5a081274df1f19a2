// Time lines: time integrated over the bound clock's time, and the lookup for animators.
#include "engine/clock/timeline.h"

#include "engine/clock/global_clock.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace tw {

// A time line integrates its bound clock's time, or the runtime's scaled time when unbound, at its
// own scale. Changing the clock or the scale first settles the time reached so far as the new
// base. AnimationSpeed() leaves out the runtime's time scale because the frame time it is
// multiplied with already contains it.
Timeline::Timeline() { time_.Mark(0, ParentTime()); }

Timeline::Timeline(std::string_view clockName, float localTimeScale) {
  // Without this mark, a time line made 30 seconds into the run would count those 30 seconds as
  // its own.
  time_.Mark(0, ParentTime());
  SetClock(clockName);
  SetLocalTimeScale(localTimeScale);
}

double Timeline::ParentTime() const {
  if (clock_) return clock_->Time();
  const Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->Time().time : 0.0;
}

double Timeline::Time() const { return time_.At(ParentTime(), localTimeScale_); }

void Timeline::Remark() {
  const double now = Time();
  time_.Mark(now, ParentTime());
}

void Timeline::SetClock(std::string_view name) {
  GlobalClock* next = name.empty() ? nullptr : &ClockRegistry::Get(name);
  clockName_.assign(name);
  if (next == clock_) return;
  // Still measured on the old clock. A time line at 12 that moves from a clock at 40 to one at 5
  // carries on from 12, measured from 5.
  const double now = Time();
  clock_ = next;
  time_.Mark(now, ParentTime());
}

void Timeline::SetLocalTimeScale(float scale) {
  if (scale < 0) scale = 0;
  if (scale == localTimeScale_) return;
  Remark();
  localTimeScale_ = scale;
}

float Timeline::AnimationSpeed() const { return localTimeScale_ * (clock_ ? clock_->Rate() : 1.0f); }

float Timeline::TimeScale() const {
  const Runtime* rt = Runtime::TryCurrent();
  return AnimationSpeed() * (rt ? rt->Time().timeScale : 1.0f);
}

float Timeline::DeltaTime() const {
  const Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->Time().deltaTime * AnimationSpeed() : 0.0f;
}

double Timeline::UnscaledTime() const {
  const Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->Time().unscaledTime : 0.0;
}

float Timeline::UnscaledDeltaTime() const {
  const Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->Time().unscaledDeltaTime : 0.0f;
}

Timeline* Timeline::Find(const GameObject& obj) { return obj.GetComponentInParent<Timeline>(); }

float Timeline::AnimationSpeedOf(const GameObject& obj) {
  const Timeline* t = Find(obj);
  return t ? t->AnimationSpeed() : 1.0f;
}

void Timeline::ReadFields(const Fields& fields) {
  std::string name = clockName_;
  fields.Read("clock", name);
  float scale = localTimeScale_;
  fields.Read("timeScale", scale);
  // The setter would quietly turn a negative scale into 0, so content is checked here, before
  // either setter has changed anything.
  if (scale < 0) fields.Fail("timeScale", "must not be negative");
  SetClock(name);
  SetLocalTimeScale(scale);
}

}  // namespace tw
