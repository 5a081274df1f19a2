// Widens the view used for culling, so that objects just outside the picture stay in the draw list.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace tw {
class Camera;
}

namespace tidewell {

/// On the camera: before culling the orthographic size becomes 1.5 times as large; before
/// drawing it goes back, so the picture is unchanged.
class CameraCuller : public tw::Component {
 public:
  static constexpr float CullScale = 1.5f;

  /// The size remembered at the last pre-cull (world units).
  float RememberedSize() const { return rememberedSize; }

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void OnPreCull(tw::Camera& cam);
  void OnPreRender(tw::Camera& cam);

  tw::Camera* camera = nullptr;
  tw::Subscription preCull = 0;
  tw::Subscription preRender = 0;
  float rememberedSize = 0;
  bool widened = false;
};

}  // namespace tidewell
