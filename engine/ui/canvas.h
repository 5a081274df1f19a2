// The root of a user-interface tree: scaled from a portrait reference resolution to the screen and
// laid over the screen or in front of the game camera.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/canvas_tree.h"

namespace tw {

class RectTransform;

/// What a canvas is laid over this frame: the screen and, when there is one, the game camera.
struct CanvasView {
  int screenWidth = 540;   ///< pixels
  int screenHeight = 960;  ///< pixels
  bool hasCamera = false;
  Vec3 cameraPosition{0, 0, -10};  ///< world units
  float cameraAngle = 0;           ///< degrees counter-clockwise about the view axis
  Vec2 viewSize{0, 0};             ///< world units the camera shows across and up
  /// World points to screen pixels (origin top-left, y down): through the camera when there is
  /// one, else a flip of y (world units are then pixels from the lower-left corner).
  Affine worldToScreen{1, 0, 0, -1, 0, 960};

  /// A screen without a camera.
  static CanvasView Screen(int width, int height);
  /// A screen seen through an orthographic camera at `position`, turned by `angle`, showing
  /// 2 x `orthographicSize` world units up and that times `aspect` (0: the screen's) across.
  static CanvasView WithCamera(int width, int height, Vec3 position, float angle, float orthographicSize,
                               float aspect = 0);
};

enum class CanvasRenderMode : uint8_t {
  Overlay,  ///< canvas space is screen pixels (origin lower-left, y up) times the scale factor
  Camera,   ///< the canvas stands in front of the game camera and fills its view (world units)
  World,    ///< the canvas is an object of the scene, placed and scaled by its own Transform
};

/// Scale factor of a canvas: the screen's size over the reference resolution, blended between
/// width (match 0) and height (match 1) in log space, as phones of every shape expect.
float CanvasScaleFactor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

/// On the top object of a user-interface tree, which needs a RectTransform (the canvas adds one
/// when missing). Before each layout an Overlay or Camera canvas sizes its root rectangle to
/// screen / scale factor canvas units and places its object: at the screen's centre (Overlay) or
/// at the camera, turned with it and scaled to its view (Camera; without a camera it behaves as
/// Overlay). A World canvas keeps its own size and placement (texts on scene objects). Elements are
/// drawn in tree order, children over their parent and later siblings over earlier ones; canvases
/// with a higher sortOrder are drawn over lower ones, after every sprite of the scene. A canvas
/// inside another canvas's tree is drawn as a canvas of its own.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};  ///< canvas units of a screen of the reference shape
  float matchWidthOrHeight = 0;          ///< 0: keep the width, 1: keep the height
  CanvasRenderMode renderMode = CanvasRenderMode::Overlay;
  float planeDistance = 10;  ///< world units in front of the camera (Camera mode)
  int sortOrder = 0;

  /// The root's RectTransform (added when the object has none).
  RectTransform& Root();
  /// Screen pixels per canvas unit at the last placement.
  float ScaleFactor() const { return scaleFactor_; }
  /// The root rectangle's size in canvas units at the last placement.
  Vec2 Size() const;
  /// Maps world points to screen pixels (origin top-left, y down) and back, at the last placement.
  const Affine& WorldToScreen() const { return worldToScreen_; }
  const Affine& ScreenToWorld() const { return screenToWorld_; }
  /// Sizes and places the root for `view`; the CanvasSystem calls this before each layout.
  void Place(const CanvasView& view);

  /// Fields: "referenceResolution" ([w, h]), "matchWidthOrHeight" (0..1), "renderMode" ("Overlay",
  /// "Camera" or "World"), "planeDistance", "sortOrder".
  void ReadFields(const Fields& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  friend class CanvasSystem;
  RectTransform* root_ = nullptr;
  float scaleFactor_ = 1;
  // The inputs of the last scale factor worked out (screen w, h, reference w, h, match): the same
  // screen every frame need not pay for the logarithms again.
  std::array<float, 5> scaleInputs_{-1, -1, -1, -1, -1};
  Affine worldToScreen_{};
  Affine screenToWorld_{};
  uint32_t order_ = 0;  // registration order, breaks sortOrder ties
  CanvasTree tree_;
};

}  // namespace tw
