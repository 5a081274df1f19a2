// Capturing the game view into a picture.
#include "game/services/share_cam.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"

namespace tidewell {

// Renders the main camera's view through a second, disabled camera into an offscreen texture and
// reads it back as an image. MakeTarget builds that texture once; TakeScreenShot empties `latest`
// and starts Capture, which copies the view, renders, stores the picture and detaches the texture
// at the end of the frame.
ShareCam::ShareCam() = default;
ShareCam::~ShareCam() = default;

void ShareCam::OnCreate() {
  cam = gameObject().GetComponent<tw::Camera>();
  if (cam) cam->SetEnabled(false);
}

void ShareCam::OnStart() { MakeTarget(); }

void ShareCam::OnDestroy() {
  if (cam) cam->SetTargetTexture(nullptr);
}

void ShareCam::MakeTarget() {
  if (renderTex || !cam) return;
  // The height is fixed and the width follows the aspect: 0.5625 gives 576 pixels. A width of 0 or
  // less becomes 1.
  const int width = static_cast<int>(std::lround(cam->Aspect() * PictureHeight));
  renderTex = std::make_unique<tw::RenderTexture>(width > 0 ? width : 1, PictureHeight);
}

int ShareCam::Width() const { return renderTex ? renderTex->Width() : 0; }
int ShareCam::Height() const { return renderTex ? renderTex->Height() : 0; }

void ShareCam::TakeScreenShot() {
  latest.reset();
  StartRoutine(Capture());
}

tw::Routine ShareCam::Capture() {
  // Covers a capture requested before OnStart; with a target already made this returns at once.
  MakeTarget();
  if (!cam || !renderTex) co_return;
  if (const tw::Camera* main = tw::Camera::Main()) {
    transform().SetPosition(main->transform().Position());
    transform().SetAngle(main->transform().Angle());
    cam->SetOrthographicSize(main->OrthographicSize());
    cam->SetBackgroundColor(main->BackgroundColor());
  }
  cam->SetAspect(static_cast<float>(renderTex->Width()) / static_cast<float>(renderTex->Height()));
  cam->SetTargetTexture(renderTex.get());
  cam->Render();
  tw::Image picture;
  // When the read fails, `latest` stays empty, as TakeScreenShot left it.
  if (renderTex->ReadPixels(picture)) {
    // The shared picture is RGB: every pixel opaque.
    for (size_t i = 3; i < picture.SizeBytes(); i += 4) picture.Data()[i] = 255;
    latest = std::move(picture);
  }
  co_await tw::EndOfFrame{};
  cam->SetTargetTexture(nullptr);
}

}  // namespace tidewell
