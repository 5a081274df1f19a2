// Drawing of user-interface pictures.
#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/content/fields.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

namespace tw {

// Turns a sprite name and a colour into at most one quad per draw. SetSprite stores the name and
// marks the lookup stale; Resolve searches when HasSprite or Populate next asks, and keeps the
// result until the sprite serial changes.
void UiImage::SetSprite(std::string_view name) {
  if (name == sprite_) return;
  sprite_.assign(name);
  resolvedSerial_ = 0;
}

void UiImage::Resolve() {
  uint32_t serial = UiSpriteSerial();
  if (resolvedSerial_ == serial) return;
  // Stored before the search, so a missing sprite is not looked up again on each draw.
  resolvedSerial_ = serial;
  found_ = !sprite_.empty() && FindUiSprite(sprite_, resolved_);
}

bool UiImage::HasSprite() {
  Resolve();
  return found_;
}

void UiImage::Populate(UiDrawContext& ctx) {
  Resolve();
  Color c = DrawColor();
  if (c.a <= 0) return;
  UiRect r = rectTransform().Rect();
  if (found_ && preserveAspect && resolved_.size.x > 0 && resolved_.size.y > 0 && r.width > 0 &&
      r.height > 0) {
    float aspect = resolved_.size.x / resolved_.size.y;
    // A square sprite in a 200 x 100 rectangle: 2 > 1, so w becomes 100 and x moves right by 50.
    if (r.width / r.height > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  const Affine& m = ctx.localToScreen;
  std::array<Vec2, 4> corners{m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}),
                              m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x + r.width, r.y})};
  // Passes on the larger of the two screen-to-source ratios, so a 64-pixel-wide sprite drawn 128
  // pixels wide reports at least 2.
  if (found_ && resolved_.picture && resolved_.size.x > 0 && resolved_.size.y > 0)
    resolved_.picture->Show(std::max((corners[3] - corners[0]).Length() / resolved_.size.x,
                                     (corners[1] - corners[0]).Length() / resolved_.size.y));
  UiTextureRegion region = found_ ? resolved_.region : UiTextureRegion{};
  AddUiQuad(ctx.list, region, corners, {c, c, c, c});
}

void UiImage::ReadFields(const Fields& f) {
  Graphic::ReadFields(f);
  std::string name = sprite_;
  f.Read("sprite", name);
  // Going through SetSprite makes a changed name trigger a new search.
  SetSprite(name);
  f.Read("preserveAspect", preserveAspect);
}

}  // namespace tw
