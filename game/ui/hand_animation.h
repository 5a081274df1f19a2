// The tutorial hand: a world object kept under the middle of the camera's view.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

class CameraController;

/// After every frame's updates the hand stands at (camera x + OffsetX, camera y - 3, its own z),
/// so it stays put on screen while the camera follows the player. The screen flow tweens OffsetX
/// when the view slides to the shop and back; the run controller shows and hides the object.
/// What the finger does (press, drag) is animated on its children, not on this object.
class HandAnimation : public tw::Component {
 public:
  /// How far below the camera's centre the hand stands, world units.
  static constexpr float BelowCamera = 3.0f;

  /// Horizontal offset from the camera, world units (0 unless set).
  float OffsetX() const { return offsetX; }
  void SetOffsetX(float x) { offsetX = x; }

  /// The camera followed; nullptr leaves the hand where it is.
  CameraController* Camera() const { return camera; }
  void SetCamera(CameraController* c) { camera = c; }

  /// Fields: "camera" (reference to the object holding the CameraController).
  void ReadFields(const tw::Fields& fields) override;
  void OnLateUpdate() override;
  bool WantsUpdate() const override { return false; }

 private:
  CameraController* camera = nullptr;
  float offsetX = 0;
};

}  // namespace tidewell
