// Canvas scaling and placement over the screen or in front of the camera.
#include "engine/ui/canvas.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/rect_transform.h"

namespace tw {

// Works out how large a canvas is and where it stands, and builds the mapping from world points to
// screen pixels. CanvasView's factories turn a screen size and an optional camera into that
// mapping. Place takes such a view, refreshes the scale factor when its inputs change, then writes
// the root's rectangle and transform. OnEnable and OnDisable only join and leave the current
// CanvasSystem, if there is one.
float CanvasScaleFactor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // Blending logs lets opposite ratios cancel: double width and half height at match 0.5 give logs
  // 1 and -1, so the factor is 1, where a plain average would give 1.25.
  return std::exp2(math::Lerp(logW, logH, math::Clamp01(match)));
}

RectTransform& Canvas::Root() {
  if (!root_) {
    root_ = gameObject().GetComponent<RectTransform>();
    if (!root_) root_ = gameObject().AddComponent<RectTransform>();
    root_->drivenByCanvas_ = renderMode != CanvasRenderMode::World;
  }
  return *root_;
}

Vec2 Canvas::Size() const { return root_ ? root_->Size() : Vec2{}; }

CanvasView CanvasView::Screen(int width, int height) {
  CanvasView v;
  v.screenWidth = width > 0 ? width : 1;
  v.screenHeight = height > 0 ? height : 1;
  v.worldToScreen = {1, 0, 0, -1, 0, static_cast<float>(v.screenHeight)};
  return v;
}

CanvasView CanvasView::WithCamera(int width, int height, Vec3 position, float angle, float orthographicSize,
                                  float aspect) {
  CanvasView v = Screen(width, height);
  float w = static_cast<float>(v.screenWidth), h = static_cast<float>(v.screenHeight);
  // With no usable view size the plain screen mapping stays and hasCamera remains false, so a
  // Camera canvas takes the Overlay branch in Place.
  if (orthographicSize <= 0) return v;
  if (aspect <= 0) aspect = w / h;
  v.hasCamera = true;
  v.cameraPosition = position;
  v.cameraAngle = angle;
  v.viewSize = {2 * orthographicSize * aspect, 2 * orthographicSize};
  Affine flip{1, 0, 0, -1, 0, h};
  // The right-hand factor applies first: move the camera to the origin, then undo its turn.
  Affine toView = Affine::Trs({0, 0}, -angle, {1, 1}) * Affine::Trs(-position.xy(), 0, {1, 1});
  v.worldToScreen =
      flip * Affine::Trs({w * 0.5f, h * 0.5f}, 0, {w / v.viewSize.x, h / v.viewSize.y}) * toView;
  return v;
}

void Canvas::Place(const CanvasView& view) {
  RectTransform& root = Root();
  float w = static_cast<float>(view.screenWidth > 0 ? view.screenWidth : 1);
  float h = static_cast<float>(view.screenHeight > 0 ? view.screenHeight : 1);
  const std::array<float, 5> inputs{w, h, referenceResolution.x, referenceResolution.y, matchWidthOrHeight};
  // The cache starts at -1 in each slot while w and h are at least 1, so the first call computes
  // the factor.
  if (inputs != scaleInputs_) {
    scaleFactor_ = CanvasScaleFactor({w, h}, referenceResolution, matchWidthOrHeight);
    scaleInputs_ = inputs;
  }
  // Stored before the early return below, because drawing and picking use the mapping of World and
  // nested canvases too.
  worldToScreen_ = view.worldToScreen;
  screenToWorld_ = worldToScreen_.Inverse();
  // A canvas inside another one takes its placement from its parents, as a World canvas does.
  GameObject* parent = gameObject().Parent();
  if (renderMode == CanvasRenderMode::World || (parent && parent->GetComponentInParent<Canvas>())) {
    root.drivenByCanvas_ = false;
    return;
  }
  root.drivenByCanvas_ = true;
  root.anchorMin = root.anchorMax = {0.5f, 0.5f};
  root.pivot = {0.5f, 0.5f};
  // On a 540x960 screen with a 1080x1920 reference the factor is 0.5, so the root is 1080x1920
  // units and the scale set below brings it back to 540x960.
  root.sizeDelta = {w / scaleFactor_, h / scaleFactor_};

  Transform& t = transform();
  bool camera =
      renderMode == CanvasRenderMode::Camera && view.hasCamera && view.viewSize.x > 0 && view.viewSize.y > 0;
  if (camera) {
    t.SetPosition(Vec3{view.cameraPosition.x, view.cameraPosition.y, view.cameraPosition.z + planeDistance});
    t.SetAngle(view.cameraAngle);
    // Undoes the division in sizeDelta: w / scaleFactor_ units at this scale span viewSize.x world
    // units.
    t.SetLocalScale({scaleFactor_ * view.viewSize.x / w, scaleFactor_ * view.viewSize.y / h, 1});
  } else {
    // Overlay: world units are the screen's pixels from its lower-left corner.
    t.SetPosition(Vec3{w * 0.5f, h * 0.5f, 0});
    t.SetAngle(0);
    t.SetLocalScale({scaleFactor_, scaleFactor_, 1});
    // An Overlay canvas lives in pixel space even when the view has a camera, so the camera's
    // mapping is replaced.
    worldToScreen_ = {1, 0, 0, -1, 0, h};
    screenToWorld_ = worldToScreen_.Inverse();
  }
}

void Canvas::ReadFields(const Fields& f) {
  f.Read("referenceResolution", referenceResolution);
  f.Read("matchWidthOrHeight", matchWidthOrHeight);
  f.ReadEnum("renderMode", renderMode,
             {{"Overlay", CanvasRenderMode::Overlay},
              {"Camera", CanvasRenderMode::Camera},
              {"World", CanvasRenderMode::World}});
  f.Read("planeDistance", planeDistance);
  f.Read("sortOrder", sortOrder);
}

void Canvas::OnCreate() {
  Root();
  CanvasSystem* system = CanvasSystem::TryCurrent();
  Place(system ? system->View() : CanvasView{});
}

void Canvas::OnEnable() {
  if (CanvasSystem* system = CanvasSystem::TryCurrent()) system->Register(this);
}

void Canvas::OnDisable() {
  if (CanvasSystem* system = CanvasSystem::TryCurrent()) system->Unregister(this);
}

}  // namespace tw
