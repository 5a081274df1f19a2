// Global clocks: lazily integrated time over the runtime's scaled time, and the registry by name.
#include "engine/clock/global_clock.h"

#include <memory>
#include <vector>

#include "engine/core/runtime.h"

namespace tw {
namespace {

// Clock time is computed on demand: Time() asks the parent for its time, recursively up to the
// runtime's scaled time, and hands it to ScaledTime::At with the local scale. SetLocalTimeScale
// and SetParent read the time under the old setting and mark it as the new base, so the new one
// counts only from then on. Clocks are held through unique_ptr in one list, so references stay
// valid as it grows.
std::vector<std::unique_ptr<GlobalClock>>& Clocks() {
  static std::vector<std::unique_ptr<GlobalClock>> clocks;
  return clocks;
}

double RuntimeScaledTime() {
  const Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->Time().time : 0.0;
}

}  // namespace

GlobalClock::GlobalClock(std::string_view name) : name_(name) { time_.Mark(0, ParentTime()); }

double GlobalClock::ParentTime() const { return parent_ ? parent_->Time() : RuntimeScaledTime(); }

double ScaledTime::At(double parentNow, float rate) {
  if (parentNow < lastParent_) {
    // The parent's time restarted: carry on from the last time we reported.
    base_ = last_;
    mark_ = parentNow;
  }
  // With base_ 10, mark_ 4 and rate 0.5, a parent time of 6 gives 10 + 2 * 0.5 = 11.
  double t = base_ + (parentNow - mark_) * static_cast<double>(rate);
  if (t < last_) t = last_;
  last_ = t;
  lastParent_ = parentNow;
  return t;
}

double GlobalClock::Time() const { return time_.At(ParentTime(), localTimeScale_); }

void GlobalClock::SetLocalTimeScale(float scale) {
  if (scale < 0) scale = 0;
  if (scale == localTimeScale_) return;
  // Read before the scale changes, because At() applies its rate to the whole span since the last
  // mark.
  const double now = Time();
  time_.Mark(now, ParentTime());
  localTimeScale_ = scale;
}

float GlobalClock::Rate() const {
  float rate = localTimeScale_;
  for (const GlobalClock* p = parent_; p; p = p->parent_) rate *= p->localTimeScale_;
  return rate;
}

float GlobalClock::TimeScale() const {
  const Runtime* rt = Runtime::TryCurrent();
  return Rate() * (rt ? rt->Time().timeScale : 1.0f);
}

bool GlobalClock::SetParent(GlobalClock* parent) {
  // The walk starts at the proposed parent itself, so a clock cannot become its own parent either.
  for (const GlobalClock* p = parent; p; p = p->parent_)
    if (p == this) return false;
  if (parent == parent_) return true;
  const double now = Time();
  parent_ = parent;
  time_.Mark(now, ParentTime());
  return true;
}

float GlobalClock::DeltaTime() const {
  const Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->Time().deltaTime * Rate() : 0.0f;
}

void GlobalClock::ResetState() {
  localTimeScale_ = 1;
  parent_ = nullptr;
  // Clears last_ as well; after a plain Mark, At() would hold the clock at its old time.
  time_.Reset(RuntimeScaledTime());
}

GlobalClock& Clock(std::string_view name) { return ClockRegistry::Get(name); }

GlobalClock& ClockRegistry::Get(std::string_view name) {
  if (GlobalClock* c = Find(name)) return *c;
  Clocks().push_back(std::make_unique<GlobalClock>(name));
  return *Clocks().back();
}

GlobalClock* ClockRegistry::Find(std::string_view name) {
  for (const auto& c : Clocks())
    if (c->Name() == name) return c.get();
  return nullptr;
}

size_t ClockRegistry::Count() { return Clocks().size(); }

void ClockRegistry::Reset() {
  for (const auto& c : Clocks()) c->ResetState();
}

}  // namespace tw
