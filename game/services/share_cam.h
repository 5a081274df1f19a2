// The camera that renders the game view into a picture for sharing.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/render/image.h"

namespace tw {
class Camera;
class RenderTexture;
}  // namespace tw

namespace tidewell {

/// On an object that also holds the Camera rendered for the picture (kept switched off, so it is
/// never the main camera). On its first frame it makes a render target round(aspect x 1024) wide
/// and 1024 pixels high, the aspect being its camera's picture shape then. A capture copies the
/// main camera's view (place, size, background), renders once and keeps the picture as RGB.
class ShareCam final : public tw::Component {
 public:
  static constexpr int PictureHeight = 1024;  ///< pixels

  /// Clears LatestScreenshot and starts a capture; the picture exists from the same frame on.
  void TakeScreenShot();
  /// The last captured picture (RGB, alpha opaque); none while a capture runs or before the first.
  const tw::Image* LatestScreenshot() const { return latest ? &*latest : nullptr; }
  void ClearLatestScreenshot() { latest.reset(); }
  /// The render target's size (0 before the first frame).
  int Width() const;
  int Height() const;

  ShareCam();
  ~ShareCam() override;
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Routine Capture();
  void MakeTarget();

  tw::Camera* cam = nullptr;
  std::unique_ptr<tw::RenderTexture> renderTex;
  std::optional<tw::Image> latest;
};

}  // namespace tidewell
