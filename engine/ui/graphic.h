// Base of everything a canvas draws: a colour, a tint that buttons set, and the raycast flag.
#pragma once

#include "engine/anim/animated_color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace tw {

class RectTransform;

/// What a graphic needs to draw itself this frame.
struct UiDrawContext {
  DrawList& list;           ///< screen pixels, origin top-left, y down; masks already pushed as clips
  Affine localToScreen;     ///< the element's local space (canvas units) to screen pixels
  float pixelsPerUnit = 1;  ///< screen pixels per canvas unit of the element's canvas (no element scale)
};

/// A drawn element; it needs a RectTransform on its object (added when missing). Drawn each frame
/// while active and enabled, with colour x tint; raycast targets take pointers and touches.
/// Animation clips' colour and alpha curves drive `color`.
class Graphic : public Component, public AnimatedColor {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform& rectTransform();
  float Alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  /// A colour multiplied into `color`, owned by a Button or Toggle for its pressed look.
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  Color DrawColor() const { return color * tint_; }
  Color GetAnimatedColor() const override { return color; }
  void SetAnimatedColor(Color c) override { color = c; }

  /// Adds the element's quads to the list.
  virtual void Populate(UiDrawContext& context) = 0;
  /// Whether a point of the element's local space counts as a hit (by default: inside its rectangle).
  virtual bool HitTest(Vec2 localPoint);

  /// Fields: "color", "alpha" (overrides the colour's alpha), "raycastTarget".
  void ReadFields(const Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  RectTransform* rect_ = nullptr;
  Color tint_ = Color::White();
};

}  // namespace tw
