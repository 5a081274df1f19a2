// The orthographic camera: its view of the world, and the conversions between world, screen and
// viewport points. Its position and angle are those of its object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace tw {

class RenderTexture;

/// An axis-aligned rectangle of the world (world units).
struct WorldRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float Width() const { return xMax - xMin; }
  float Height() const { return yMax - yMin; }
  Vec2 Center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  bool Overlaps(const WorldRect& o) const {
    return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
  }
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  /// Grown by `d` on every side.
  WorldRect Expanded(float d) const { return {xMin - d, yMin - d, xMax + d, yMax + d}; }
};

/// Screen points are pixels of the camera's picture from its lower-left corner, x right, y up,
/// z the distance in front of the camera (world z minus the camera's z). Viewport points are the
/// same in fractions of the picture (0..1). The picture is the screen (Screen::Width/Height), or the
/// target texture when the camera has one.
///
/// The main camera (Main()) is the first active camera on an object tagged "MainCamera", else the
/// first active camera without a target texture; the render system draws it every frame.
/// Before it culls, onPreCull is called; before it draws, onPreRender: a handler may change the
/// orthographic size in between (the view used for culling then differs from the one drawn).
class Camera : public Component {
 public:
  /// The main camera, or nullptr.
  static Camera* Main();

  /// Half the view's height in world units.
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  /// Width / height of the view; the picture's shape unless set.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  /// Back to the picture's shape.
  void ResetAspect() { aspect_ = 0; }

  Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }

  /// Size of the camera's picture in pixels.
  int PixelWidth() const;
  int PixelHeight() const;

  RenderTexture* TargetTexture() const { return target_; }
  /// Draws into `target` instead of the screen (nullptr: the screen). The texture must outlive the
  /// setting.
  void SetTargetTexture(RenderTexture* target) { target_ = target; }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  /// The four corners of the view in the world: lower-left, upper-left, upper-right, lower-right
  /// (of the picture; a turned camera turns them).
  void ViewCorners(Vec2 out[4]) const;
  /// The smallest axis-aligned world rectangle holding the view.
  WorldRect ViewRect() const;
  /// World points to pixels of the picture with the origin at its top-left corner, y down (what
  /// the renderer draws in).
  Affine WorldToPixels() const;

  /// Draws the world as this camera sees it now with the current renderer, into its target texture
  /// (or the screen's picture, without presenting it and without overlays).
  void Render();

  /// Called with this camera before its view is culled, and before it is drawn.
  Event<Camera&> onPreCull;
  Event<Camera&> onPreRender;

  /// Fields: "orthographicSize" (world units), "backgroundColor", "aspect" (0: the picture's).
  void ReadFields(const Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  float orthographicSize_ = 5;
  float aspect_ = 0;
  Color backgroundColor_{0.02f, 0.06f, 0.14f, 1};
  RenderTexture* target_ = nullptr;
};

}  // namespace tw
