// A layer of backdrop that moves a fraction of the camera's movement, for depth.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace tidewell {

/// Moves by −`parallax` times the camera's movement each frame while active: with `parallax`
/// (0, 0.5) the layer sinks half a unit for every unit the camera rises. Runs in OnLateUpdate, after
/// the camera rig's (LateOrder::Camera), wherever the two are in the scene.
class ParallaxLayer : public tw::Component {
 public:
  /// Re-anchors to the camera: the next frame moves nothing, however far the camera went.
  void Reset();
  /// Reset, then follow the camera again.
  void ResetAndActivate();
  /// Stops following the camera.
  void Deactivate();

  bool ActiveParallax() const { return activeParallax; }
  tw::Vec2 Parallax() const { return parallax; }
  void SetParallax(tw::Vec2 factor) { parallax = factor; }
  /// The object whose movement the layer follows (the camera rig).
  void SetCamera(tw::GameObject* cameraObject);

  /// Fields: "camera" (reference to the camera rig; the main camera's object when missing),
  /// "parallax" ([x, y], fractions of the camera's movement).
  void ReadFields(const tw::Fields& fields) override;
  void OnEnable() override;
  void OnLateUpdate() override;
  bool WantsUpdate() const override { return false; }

 private:
  tw::Vec3 CameraPosition() const;

  tw::Ref<tw::GameObject> camera;
  tw::Vec2 parallax{0, 0};
  bool activeParallax = false;
  tw::Vec3 previousCamPosition{0, 0, 0};
  tw::Vec3 influenceV3{0, 0, 0};
};

}  // namespace tidewell
