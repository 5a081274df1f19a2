// A canvas in front of the main camera follows it: position, turn and a zoom made just before the
// world is drawn.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace {

class CameraCanvas : public ::testing::Test {
 protected:
  CameraCanvas() {
    tw::Screen::Reset();  // 540 x 960
    tw::GameObject* g = tw::GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    g->transform().SetLocalPosition({2, 30, -10});
    camera = g->AddComponent<tw::Camera>();
    camera->SetOrthographicSize(5);
    tw::GameObject* ui = tw::GameObject::Create("UI");
    ui->AddComponent<tw::Canvas>()->renderMode = tw::CanvasRenderMode::Camera;
    band = tw::GameObject::Create("Band", ui);
    band->AddComponent<tw::RectTransform>()->sizeDelta = {1080, 192};  // the whole width
    band->AddComponent<tw::UiImage>();
  }
  ~CameraCanvas() override { runtime.DestroyAll(); }

  // Left and right screen x of the band as drawn.
  std::pair<float, float> DrawnSpan() {
    tw::RenderView view{tw::Screen::Width(), tw::Screen::Height(), camera, camera->WorldToPixels()};
    list.Clear();
    canvases.DrawOverlay(list, view);
    return {list.Vertices()[0].x, list.Vertices()[2].x};
  }

  tw::Runtime runtime;
  tw::CanvasSystem canvases{runtime};
  tw::Camera* camera = nullptr;
  tw::GameObject* band = nullptr;
  tw::DrawList list;
};

TEST_F(CameraCanvas, FollowsTheCameraAndItsLastMomentZoom) {
  runtime.Frame(1.0f / 60);
  auto [left, right] = DrawnSpan();
  EXPECT_NEAR(left, 0, 0.01f);
  EXPECT_NEAR(right, 540, 0.01f);
  // In the world it lies across the camera's view, centred on it.
  auto corners = band->GetComponent<tw::RectTransform>()->GetWorldCorners();
  EXPECT_NEAR((corners[0].x + corners[2].x) * 0.5f, 2, 1e-4f);
  EXPECT_NEAR((corners[0].y + corners[2].y) * 0.5f, 30, 1e-4f);
  EXPECT_NEAR(corners[2].x - corners[0].x, 10 * 540.0f / 960, 1e-4f);

  // The camera zooms out after the canvases were laid out for the frame: still the whole width.
  camera->SetOrthographicSize(10);
  tw::Transform& moved = camera->gameObject().transform();
  moved.SetLocalPosition({5, moved.LocalPosition().y, moved.LocalPosition().z});
  std::tie(left, right) = DrawnSpan();
  EXPECT_NEAR(left, 0, 0.01f);
  EXPECT_NEAR(right, 540, 0.01f);
  // And the canvas stands where the world was drawn: its corners, seen by the camera, are the
  // pixels the band was drawn at (what keeps touch colliders on the canvas under their pictures).
  corners = band->GetComponent<tw::RectTransform>()->GetWorldCorners();
  EXPECT_NEAR(camera->WorldToPixels().Apply(corners[0]).x, left, 0.01f);
  EXPECT_NEAR(camera->WorldToPixels().Apply(corners[2]).x, right, 0.01f);
}

}  // namespace
