// The share button of the main screen: captures the game view and shares it with the invitation.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/services/orvel_native.h"

namespace tidewell {

class ShareCam;

/// On an object with a Button. Field: "shareCam" (the ShareCam object; when not given, the one at
/// DefaultShareCamPath, looked up on the first frame). A click starts a capture;
/// the frame its picture exists the share is sent, with the text built then. Two clicks in quick
/// succession share once per finished capture.
class MainShareBtn final : public tw::Component {
 public:
  static constexpr const char* ShareText = "Can you reach the surface? #tidewell ";
  static constexpr const char* DefaultShareCamPath = "/CameraRig/ShareCam";

  /// The invitation followed by the link of the platform the game runs on.
  static std::string BuildShareText();

  void OnClick();
  bool Capturing() const { return capturing; }
  /// Shares sent, and how the last one went.
  int Shares() const { return shares; }
  orvel::native::ShareOutcome LastShare() const { return lastShare; }

  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  ShareCam* shareCam = nullptr;
  bool capturing = false;
  int shares = 0;
  orvel::native::ShareOutcome lastShare = orvel::native::ShareOutcome::NotShared;
};

}  // namespace tidewell
