// Culls with a view 1.5 times as large as the one drawn.
#include "game/world/camera_culler.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace tidewell {

// Swaps the camera's orthographic size between two camera events: the pre-cull handler stores it
// and sets a larger one, and the pre-render handler puts it back. The widened flag pairs the two,
// so neither acts twice in a row.
void CameraCuller::OnEnable() {
  camera = gameObject().GetComponent<tw::Camera>();
  if (!camera) return;
  preCull = camera->onPreCull.Add([this](tw::Camera& c) { OnPreCull(c); });
  preRender = camera->onPreRender.Add([this](tw::Camera& c) { OnPreRender(c); });
}

void CameraCuller::OnDisable() {
  if (!camera) return;
  camera->onPreCull.Remove(preCull);
  camera->onPreRender.Remove(preRender);
  // Disabling between the two events would otherwise leave the camera widened.
  if (widened) OnPreRender(*camera);
  camera = nullptr;
}

void CameraCuller::OnPreCull(tw::Camera& cam) {
  // A second pre-cull in a row would otherwise remember the widened size: 5 becomes 7.5, then
  // 11.25.
  if (widened) return;
  rememberedSize = cam.OrthographicSize();
  cam.SetOrthographicSize(rememberedSize * CullScale);
  widened = true;
}

void CameraCuller::OnPreRender(tw::Camera& cam) {
  if (!widened) return;
  cam.SetOrthographicSize(rememberedSize);
  widened = false;
}

}  // namespace tidewell
