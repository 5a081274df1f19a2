// Anchored layout of user-interface rectangles, computed from the parent chain on demand.
#include "engine/ui/rect_transform.h"

#include <string>

#include "engine/content/fields.h"
#include "engine/core/game_object.h"

namespace tw {

// Sizes are worked out by climbing: Rect() asks the parent for its Rect(), and so on up, with
// nothing cached. Positions are stored instead: the ApplyLayout methods write them into each
// Transform, and the world-space queries read them from there. The climb looks at the direct
// parent only, so a parent without a RectTransform ends it even when an object further up has one.
// An element driven by a canvas takes no part in either: its sizeDelta is its size and its
// position is left alone.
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

void RectTransform::SetSize(Vec2 size) {
  SetSizeWithCurrentAnchors(true, size.x);
  SetSizeWithCurrentAnchors(false, size.y);
}

// Solves the size formula of RectWithin for sizeDelta. With anchors 0 to 1 in a parent 400 wide,
// asking for 300 stores -100, and RectWithin adds the 400 back. Without a parent rectangle
// parentSize stays 0 and sizeDelta becomes the size itself.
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

void RectTransform::ApplyLayout() {
  if (drivenByCanvas_) return;
  const RectTransform* parent = ParentRect();
  if (!parent) return ApplyLayoutWithin(nullptr);
  const UiRect pr = parent->Rect();
  ApplyLayoutWithin(&pr);
}

void RectTransform::ApplyLayoutWithin(const UiRect* parentRect) {
  LayOut(gameObject().transform(), parentRect);
}

void RectTransform::ApplyLayoutChain() {
  // LocalToWorld combines the local positions of the whole chain, so the ancestors have to be
  // written too, not just this element.
  if (RectTransform* parent = ParentRect()) parent->ApplyLayoutChain();
  ApplyLayout();
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() {
  ApplyLayoutChain();
  // The rectangle is relative to the pivot, which is the origin of the Transform, so its corners
  // need no offset before LocalToWorld.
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
  // Read after the shorthand so that single fields can refine it: "stretch" with sizeDelta [-20,
  // -20] and a centred pivot leaves a margin of 10 on each side.
  f.Read("anchorMin", anchorMin);
  f.Read("anchorMax", anchorMax);
  f.Read("pivot", pivot);
  f.Read("anchoredPosition", anchoredPosition);
  f.Read("sizeDelta", sizeDelta);
}

}  // namespace tw
