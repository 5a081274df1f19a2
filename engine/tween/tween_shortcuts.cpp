// Transform tweens over the object's own accessors, linked so they stop when it is destroyed.
#include "engine/tween/tween_shortcuts.h"

#include "engine/core/game_object.h"

namespace tw {

// Builds tweens whose lambdas hold a raw Transform pointer. The link set on each makes Step kill
// the tween once the object is gone, before the lambdas are called again. The start value is read
// when the tween starts, not at the call.
Tween TweenLocalPosition(GameObject& obj, Vec3 to, float duration) {
  Transform* t = &obj.transform();
  return Tween::To([t] { return t->LocalPosition(); }, [t](Vec3 v) { t->SetLocalPosition(v); }, to, duration)
      .SetLink(&obj);
}

Tween TweenPosition(GameObject& obj, Vec3 to, float duration) {
  Transform* t = &obj.transform();
  return Tween::To([t] { return t->Position(); }, [t](Vec3 v) { t->SetPosition(v); }, to, duration)
      .SetLink(&obj);
}

Tween TweenLocalScale(GameObject& obj, Vec3 to, float duration) {
  Transform* t = &obj.transform();
  return Tween::To([t] { return t->LocalScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, to, duration)
      .SetLink(&obj);
}

// The plain number is eased: starting at 350 with toDegrees 10, the change is -340, so the angle
// runs down through 180.
Tween TweenLocalAngle(GameObject& obj, float toDegrees, float duration) {
  Transform* t = &obj.transform();
  return Tween::To([t] { return t->LocalAngle(); }, [t](float v) { t->SetLocalAngle(v); }, toDegrees,
                   duration)
      .SetLink(&obj);
}

}  // namespace tw
