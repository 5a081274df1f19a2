// Component enable state and routine ownership.
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace tw {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

void Component::SetEnableCalled(bool on) {
  enableCalled_ = on;
  Runtime::Current().NoteRunnable(this, on);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) Runtime::Current().NoteSwitchedOn(this);
  if (!created_ || IsDestroying() || !owner_->ActiveInHierarchy()) return;
  if (enabled && !enableCalled_) {
    SetEnableCalled(true);
    OnEnable();
  } else if (!enabled && enableCalled_) {
    SetEnableCalled(false);
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  return Runtime::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { Runtime::Current().StopRoutine(id); }

void Component::StopAllRoutines() { Runtime::Current().StopRoutinesOf(this); }

}  // namespace tw
