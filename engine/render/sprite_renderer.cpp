// Sprite quads: corners through the object's transform, texture coordinates from the sprite.
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/content/content_error.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"

namespace tw {

// Flips are applied before the transform, so they mirror about the pivot, the local origin. The
// corner order has to match the texture coordinates in Draw.
bool SpriteRenderer::WorldCorners(Vec2 out[4]) const {
  if (!sprite_) return false;
  Vec2 lo = sprite_->LocalMin(), hi = sprite_->LocalMax();
  const Vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  Affine m = transform().LocalToWorld();
  float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
  for (int i = 0; i < 4; ++i) out[i] = m.Apply({local[i].x * fx, local[i].y * fy});
  return true;
}

Bounds SpriteRenderer::GetBounds() const {
  Vec2 c[4];
  if (!WorldCorners(c)) return {};
  float z = transform().Position().z;
  Bounds b;
  // Taking all four corners makes the box grow with rotation; they share the object's z, so it has
  // no depth.
  for (const Vec2& p : c) b.Encapsulate({p, z});
  return b;
}

void SpriteRenderer::Draw(RenderContext& context) const {
  Vec2 c[4];
  // Leaving here also skips Show, so an invisible sprite never asks for a larger painting.
  if (!WorldCorners(c) || color.a <= 0) return;
  const Sprite& s = *sprite_;
  // The lower corners take V1. Flips need no change here, as WorldCorners has already moved the
  // corners.
  const Vec2 uv[4] = {{s.U0(), s.V1()}, {s.U0(), s.V0()}, {s.U1(), s.V0()}, {s.U1(), s.V1()}};
  // Screen pixels per picture pixel along both sides: the picture is painted for what it covers.
  const Vec2 p0 = context.ToPixels(c[0]);
  // Lengths, so rotation and flips do not matter: 64 picture pixels across 96 on screen give 1.5.
  // An empty rectangle counts as one pixel.
  const float across = (context.ToPixels(c[3]) - p0).Length() / static_cast<float>(std::max(1, s.Rect().w));
  const float up = (context.ToPixels(c[1]) - p0).Length() / static_cast<float>(std::max(1, s.Rect().h));
  // The larger side decides, so a sprite stretched one way asks for enough detail along it.
  s.Texture().Show(std::max(across, up));
  context.AddWorldQuad(s.Texture().Texture(), blend, c, uv, color, maskInteraction, Sorting());
}

void SpriteRenderer::ReadFields(const Fields& fields) {
  ReadSpriteField(fields, "sprite", sprite_);
  fields.Read("color", color);
  fields.Read("flipX", flipX);
  fields.Read("flipY", flipY);
  ReadSortingFields(fields);
  fields.ReadEnum("maskInteraction", maskInteraction,
                  {{"None", MaskInteraction::None},
                   {"VisibleInsideMask", MaskInteraction::VisibleInsideMask},
                   {"VisibleOutsideMask", MaskInteraction::VisibleOutsideMask}});
  fields.ReadEnum("blend", blend, {{"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}});
}

}  // namespace tw
