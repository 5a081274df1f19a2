// The share button's click and the share that follows the capture.
#include "game/services/main_share_btn.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/platform/analytics.h"
#include "game/services/orvel_native.h"
#include "game/services/service_screens.h"
#include "game/services/service_settings.h"
#include "game/services/share_cam.h"
#include "game/ui/ui_bind.h"

namespace tidewell {

std::string MainShareBtn::BuildShareText() { return ShareText + ServiceSettings::Current().ShareLink(); }

void MainShareBtn::ReadFields(const tw::Fields& f) { f.Read("shareCam", shareCam); }

void MainShareBtn::OnCreate() {
  BindClick(*this, "", [this] { OnClick(); });
}

// The interface template is built apart from the field's camera rig, so the scene's share camera
// is looked up once everything exists.
void MainShareBtn::OnStart() {
  if (shareCam) return;
  if (tw::GameObject* g = tw::GameObject::Find(DefaultShareCamPath)) shareCam = g->GetComponent<ShareCam>();
}

void MainShareBtn::OnClick() {
  tw::CurrentAnalytics().SocialShare(tw::ShareType::Image, "");
  if (!shareCam) return;
  shareCam->ClearLatestScreenshot();
  shareCam->TakeScreenShot();
  capturing = true;
}

void MainShareBtn::OnUpdate() {
  if (!capturing || !shareCam || !shareCam->LatestScreenshot()) return;
  capturing = false;
  using orvel::native::ShareOutcome;
  lastShare = orvel::native::OrvelNative::Share(BuildShareText(), *shareCam->LatestScreenshot());
  ++shares;
  // A picture that could not be written is not shared; the player hears why.
  const char* notice = lastShare == ShareOutcome::Shared ? "Screenshot saved"
                       : lastShare == ShareOutcome::PictureNotWritten
                           ? "Screenshot could not be saved"
                           : "Screenshot saved, but sharing failed";
  if (ServiceScreens* screens = ServiceScreens::Instance()) screens->ShowNotice(notice);
}

}  // namespace tidewell
