// The surface: placed above the last line, with its own parallax, break and re-entry effects.
#include "game/world/top.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/world/camera_controller.h"
#include "game/world/parallax_layer.h"

namespace tidewell {

namespace {
// The surface's own layers start to follow the camera when it comes this close.
constexpr float ParallaxStartDistance = 6;
}  // namespace

// Holds the surface's layers still until the camera is near, then lets them follow it. OnCreate
// records each layer with its local position; Activate puts them back there, stops them and clears
// parallaxing, which arms OnUpdate to start them once more. The break and splash objects are
// optional, and their events do nothing without them.
void Top::ReadFields(const tw::Fields& f) {
  f.Read("camera", camera);
  f.Read("breakSurface", breakSurface);
  f.Read("reentrySplash", reentrySplash);
}

void Top::OnCreate() {
  parallaxing = false;
  std::vector<ParallaxLayer*> layers;
  gameObject().GetComponentsInChildren<ParallaxLayer>(layers, true);
  for (ParallaxLayer* layer : layers) {
    bool known = false;
    // A layer already recorded keeps its first position, since it may have moved by a later call.
    for (const auto& [l, p] : parallaxLocalPositions) known = known || l == layer;
    if (!known) parallaxLocalPositions.emplace_back(layer, layer->transform().LocalPosition());
  }
}

float Top::CameraY() const {
  if (camera) return camera->transform().Position().y;
  if (tw::Camera* main = tw::Camera::Main()) return main->transform().Position().y;
  return 0;
}

void Top::OnUpdate() {
  if (parallaxing) return;
  // With the surface at y 100 the layers start once the camera is above 94; at exactly 94 they
  // still wait.
  if (transform().Position().y < CameraY() + ParallaxStartDistance) {
    // The layers did not track the camera while stopped, so they must re-anchor or they would jump
    // by all it moved meanwhile.
    for (auto& [layer, p] : parallaxLocalPositions) layer->ResetAndActivate();
    parallaxing = true;
  }
}

void Top::Activate(tw::Vec3 position) {
  if (reentrySplash) reentrySplash->SetActive(false);
  if (breakSurface) breakSurface->SetActive(false);
  // Enabling a ParallaxLayer makes it follow the camera, so the switch-on has to come before the
  // loop that stops the layers.
  gameObject().SetActive(true);
  transform().SetLocalAngle(0);
  transform().SetPosition(position);
  for (auto& [layer, p] : parallaxLocalPositions) {
    layer->transform().SetLocalPosition(p);
    layer->Deactivate();
  }
  parallaxing = false;
}

void Top::Deactivate() { gameObject().SetActive(false); }

bool Top::IsActive() const { return gameObject().ActiveSelf(); }

void Top::OnBreakThrough() {
  if (breakSurface) breakSurface->SetActive(true);
}

void Top::OnSurfaceLevelReenterBefore() {
  // parallaxing is left as it is: clearing it would let OnUpdate start the layers again while the
  // camera is near.
  for (auto& [layer, p] : parallaxLocalPositions) layer->Deactivate();
}

void Top::OnSurfaceLevelReenter(tw::Vec3 squidPosition) {
  if (!reentrySplash) return;
  const tw::Vec3 p = reentrySplash->transform().Position();
  // Only x follows the squid; the splash keeps its height and depth.
  reentrySplash->transform().SetPosition(tw::Vec3{squidPosition.x, p.y, p.z});
  reentrySplash->SetActive(true);
}

}  // namespace tidewell
