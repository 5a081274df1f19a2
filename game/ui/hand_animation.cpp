// Keeps the tutorial hand under the camera.
#include "game/ui/hand_animation.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "game/world/camera_controller.h"

namespace tidewell {

// Places its object 3 units below the followed camera and offsetX to the side in each late update,
// keeping its own z so that its depth never changes.
void HandAnimation::ReadFields(const tw::Fields& fields) { fields.Read("camera", camera); }

void HandAnimation::OnLateUpdate() {
  if (!camera) return;
  tw::Vec3 c = camera->transform().Position();
  tw::Transform& t = transform();
  t.SetPosition(tw::Vec3{c.x + offsetX, c.y - BelowCamera, t.Position().z});
}

}  // namespace tidewell
