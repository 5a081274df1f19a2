// A backdrop layer that follows a fraction of the camera's movement.
#include "game/world/parallax_layer.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace tidewell {

// Moves the layer by the camera's step since the last frame, scaled and reversed, so only
// differences count and not where the camera stands. previousCamPosition carries the anchor
// between frames. influenceV3 is a copy of parallax taken in OnEnable and ResetAndActivate, so a
// factor set later counts from the next of these calls.
void ParallaxLayer::ReadFields(const tw::Fields& f) {
  f.Read("camera", camera);
  f.Read("parallax", parallax);
}

void ParallaxLayer::SetCamera(tw::GameObject* cameraObject) { camera = cameraObject; }

tw::Vec3 ParallaxLayer::CameraPosition() const {
  if (tw::GameObject* c = camera.Get()) return c->transform().Position();
  if (tw::Camera* main = tw::Camera::Main()) return main->transform().Position();
  return {0, 0, 0};
}

void ParallaxLayer::OnEnable() {
  previousCamPosition = CameraPosition();
  influenceV3 = tw::Vec3{-parallax.x, -parallax.y, 0};
  activeParallax = true;
}

void ParallaxLayer::OnLateUpdate() {
  // The anchor goes stale while the layer is stopped, which is why ResetAndActivate re-anchors
  // before it sets the flag.
  if (!activeParallax) return;
  const tw::Vec3 now = CameraPosition();
  const tw::Vec3 delta = now - previousCamPosition;
  // With parallax (0, 0.5) a camera step of +2 in y gives 2 * -0.5, a move of -1.
  transform().Translate(tw::Vec3{delta.x * influenceV3.x, delta.y * influenceV3.y, 0});
  previousCamPosition = now;
}

void ParallaxLayer::Reset() { previousCamPosition = CameraPosition(); }

void ParallaxLayer::ResetAndActivate() {
  Reset();
  influenceV3 = tw::Vec3{-parallax.x, -parallax.y, 0};
  activeParallax = true;
}

void ParallaxLayer::Deactivate() { activeParallax = false; }

}  // namespace tidewell
