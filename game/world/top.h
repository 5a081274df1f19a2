// The surface above level 99: sky, light and water line, with the break and re-entry effects.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace tidewell {

class CameraController;
class ParallaxLayer;

/// Child "BackTop" of the world. Placed by the world; its own parallax layers stand still until
/// the camera comes within 6 units of it, then follow the camera.
class Top : public tw::Component {
 public:
  /// Hides the break and splash effects, switches on, clears the rotation, moves to `position`,
  /// and puts its parallax layers back, stopped.
  void Activate(tw::Vec3 position);
  void Deactivate();
  bool IsActive() const;
  /// Shows the break through the surface.
  void OnBreakThrough();
  /// Stops its parallax layers.
  void OnSurfaceLevelReenterBefore();
  /// Shows the re-entry splash at the player's x.
  void OnSurfaceLevelReenter(tw::Vec3 squidPosition);

  bool Parallaxing() const { return parallaxing; }
  tw::GameObject* BreakSurface() const { return breakSurface; }
  tw::GameObject* ReentrySplash() const { return reentrySplash; }

  /// Fields: "camera" (reference to the camera rig's CameraController), "breakSurface",
  /// "reentrySplash" (references to child objects).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  float CameraY() const;

  CameraController* camera = nullptr;
  std::vector<std::pair<ParallaxLayer*, tw::Vec3>> parallaxLocalPositions;
  bool parallaxing = false;
  tw::GameObject* breakSurface = nullptr;
  tw::GameObject* reentrySplash = nullptr;
};

}  // namespace tidewell
