// Anchored layout of user-interface rectangles, computed from the parent chain on demand.
#include "engine/ui/rect_transform.h"

#include <string>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"

namespace tw {

RectTransform* RectTransform::ParentRect() const {
  GameObject* p = gameObject().Parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::Rect() const {
  if (drivenByCanvas_) return RectWithin(nullptr);
  const RectTransform* parent = ParentRect();
  if (!parent) return RectWithin(nullptr);
  const UiRect pr = parent->Rect();
  return RectWithin(&pr);
}

UiRect RectTransform::RectWithin(const UiRect* parentRect) const {
  Vec2 size = sizeDelta;
  if (!drivenByCanvas_ && parentRect)
    size += Vec2{(anchorMax.x - anchorMin.x) * parentRect->width,
                 (anchorMax.y - anchorMin.y) * parentRect->height};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSize(Vec2 size) {
  SetSizeWithCurrentAnchors(true, size.x);
  SetSizeWithCurrentAnchors(false, size.y);
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  float parentSize = 0;
  if (const RectTransform* parent = drivenByCanvas_ ? nullptr : ParentRect())
    parentSize = horizontal ? parent->Size().x : parent->Size().y;
  if (horizontal)
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize;
  else
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize;
}

Vec2 RectTransform::LayoutLocalPosition() const {
  const RectTransform* parent = ParentRect();
  if (!parent) return LayoutLocalPositionWithin(UiRect{});
  return LayoutLocalPositionWithin(parent->Rect());
}

Vec2 RectTransform::LayoutLocalPositionWithin(const UiRect& pr) const {
  Vec2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vec2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  Vec2 ref{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
  return ref + anchoredPosition;
}

void RectTransform::ApplyLayout() {
  if (drivenByCanvas_) return;
  const RectTransform* parent = ParentRect();
  if (!parent) return ApplyLayoutWithin(nullptr);
  const UiRect pr = parent->Rect();
  ApplyLayoutWithin(&pr);
}

void RectTransform::ApplyLayoutWithin(const UiRect* parentRect) {
  if (drivenByCanvas_) return;
  Transform& t = gameObject().transform();
  Vec3 lp = t.LocalPosition();
  // Someone moved the Transform since the last layout: keep that move as a change of position.
  if (wrote_ && (lp.x != written_.x || lp.y != written_.y)) anchoredPosition += Vec2{lp.x, lp.y} - written_;
  Vec2 p = LayoutLocalPositionWithin(parentRect ? *parentRect : UiRect{});
  lp.x = p.x;
  lp.y = p.y;
  t.SetLocalPosition(lp);
  written_ = p;
  wrote_ = true;
}

UiRect RectTransform::LayOutWithin(const UiRect* parentRect) {
  ApplyLayoutWithin(parentRect);
  return RectWithin(parentRect);
}

void RectTransform::ApplyLayoutChain() {
  if (RectTransform* parent = ParentRect()) parent->ApplyLayoutChain();
  ApplyLayout();
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() {
  ApplyLayoutChain();
  UiRect r = Rect();
  Affine m = transform().LocalToWorld();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
          m.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
  Affine m = transform().LocalToWorld();
  if (std::fabs(m.Determinant()) < 1e-12f) return false;  // scaled to nothing: cannot be hit
  return Rect().Contains(m.Inverse().Apply(world));
}

void RectTransform::ReadFields(const Fields& f) {
  std::string anchors;
  f.Read("anchors", anchors);
  if (anchors == "stretch") {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
  } else if (!anchors.empty()) {
    f.Fail("anchors", "expected \"stretch\"");
  }
  f.Read("anchorMin", anchorMin);
  f.Read("anchorMax", anchorMax);
  f.Read("pivot", pivot);
  f.Read("anchoredPosition", anchoredPosition);
  f.Read("sizeDelta", sizeDelta);
}

}  // namespace tw
