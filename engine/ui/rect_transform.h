// The rectangle of a user-interface element, placed by anchors inside its parent's rectangle.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace tw {

/// A rectangle in its object's local space: x, y of the lower-left corner, width, height.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const UiRect&) const = default;
};

/// Placement of a user-interface element (canvas units, y up).
///
/// Anchors are fractions of the parent's rectangle (0,0 its lower-left corner, 1,1 its upper-right
/// corner). The element's size is (anchorMax - anchorMin) x the parent's size + sizeDelta, so with
/// equal anchors sizeDelta is simply the size. The pivot (fractions of the element's own rectangle)
/// sits at anchoredPosition from the anchor reference point (the anchors blended by the pivot).
///
/// The element's Transform keeps its angle and scale; its local position is written from the
/// anchors by the layout pass (CanvasSystem, before picking and before drawing, or on demand by
/// GetWorldCorners). A local position that something else wrote since (a tween or an animation of
/// the Transform) moves anchoredPosition by the same amount, so both ways of moving agree.
/// Under a parent without a RectTransform the parent's rectangle is an empty one at its origin.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};  ///< canvas units from the anchor reference point to the pivot
  Vec2 sizeDelta{100, 100};     ///< canvas units added to the anchored size

  /// The local rectangle (around the pivot), from the parent chain's sizes as they are now.
  UiRect Rect() const;
  /// Rect() when the parent's is known: `parentRect` is the parent's Rect(), nullptr when the
  /// parent has no RectTransform. A walk down the tree saves climbing the chain at every element.
  UiRect RectWithin(const UiRect* parentRect) const {
    Vec2 size = sizeDelta;
    if (!drivenByCanvas_ && parentRect)
      size += Vec2{(anchorMax.x - anchorMin.x) * parentRect->width,
                   (anchorMax.y - anchorMin.y) * parentRect->height};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  Vec2 Size() const { return Rect().Size(); }
  /// Sets sizeDelta so that the size becomes `size` under the present anchors and parent.
  void SetSize(Vec2 size);
  void SetSizeWithCurrentAnchors(bool horizontal, float size);

  /// The parent's RectTransform, or nullptr.
  RectTransform* ParentRect() const;

  /// Where the layout puts the pivot in the parent's local space (canvas units).
  Vec2 LayoutLocalPosition() const;
  /// Writes the local position from the anchors (after taking over a moved local position).
  void ApplyLayout();
  /// ApplyLayout with the parent's Rect() known (nullptr: the parent has no RectTransform).
  void ApplyLayoutWithin(const UiRect* parentRect);
  /// ApplyLayoutWithin(parentRect), then RectWithin(parentRect): the layout walk's step, handed the
  /// element's own Transform.
  UiRect LayOutWithin(const UiRect* parentRect, Transform& own) {
    LayOut(own, parentRect);
    return RectWithin(parentRect);
  }
  /// ApplyLayout on every RectTransform from the top of this chain down to this one.
  void ApplyLayoutChain();

  /// Corners in world space, counter-clockwise from the lower-left one: lower-left, upper-left,
  /// upper-right, lower-right. Lays out the chain first.
  std::array<Vec2, 4> GetWorldCorners();
  /// Whether a world point lies inside the rectangle (rotation and scale included). Expects the
  /// chain to be laid out (CanvasSystem does that before picking).
  bool ContainsWorldPoint(Vec2 world) const;

  /// Fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" ([x, y] each);
  /// "anchors": "stretch" sets anchorMin 0,0 and anchorMax 1,1 (a shorthand for panels).
  void ReadFields(const Fields& fields) override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  friend class Canvas;
  Vec2 LayoutLocalPositionWithin(const UiRect& pr) const {
    Vec2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    Vec2 ref{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    return ref + anchoredPosition;
  }
  // ApplyLayoutWithin on `own`, this element's Transform.
  void LayOut(Transform& own, const UiRect* parentRect) {
    if (drivenByCanvas_) return;
    Vec3 lp = own.LocalPosition();
    // Someone moved the Transform since the last layout: keep that move as a change of position.
    if (wrote_ && (lp.x != written_.x || lp.y != written_.y)) anchoredPosition += Vec2{lp.x, lp.y} - written_;
    Vec2 p = LayoutLocalPositionWithin(parentRect ? *parentRect : UiRect{});
    lp.x = p.x;
    lp.y = p.y;
    own.SetLocalPosition(lp);
    written_ = p;
    wrote_ = true;
  }
  bool drivenByCanvas_ = false;  // a canvas root: the Canvas places and sizes it
  bool wrote_ = false;           // the layout wrote the local position at least once
  Vec2 written_{0, 0};           // what it wrote
};

}  // namespace tw
