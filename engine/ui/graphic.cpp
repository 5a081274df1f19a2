// Common parts of drawn user-interface elements.
#include "engine/ui/graphic.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace tw {

// Resolves an element's RectTransform once, adding one if missing, and keeps the pointer for later
// hit tests. OnCreate calls it so that the rectangle exists from creation.
RectTransform& Graphic::rectTransform() {
  if (!rect_) {
    rect_ = gameObject().GetComponent<RectTransform>();
    if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
  }
  return *rect_;
}

bool Graphic::HitTest(Vec2 localPoint) { return rectTransform().Rect().Contains(localPoint); }

void Graphic::ReadFields(const Fields& f) {
  f.Read("color", color);
  // Read after the colour, which would otherwise overwrite it.
  if (f.Has("alpha")) f.Read("alpha", color.a);
  f.Read("raycastTarget", raycastTarget);
}

void Graphic::OnCreate() { rectTransform(); }

}  // namespace tw
