// World quads into the draw list, with CPU clipping against the sprite masks.
#include "engine/render/render_context.h"

#include <algorithm>

namespace tw {

namespace {
// Maps a world quad to pixels and adds it to the draw list, whole or cut against the masks that
// affect its sorting value. The inside mode clips the full quad once per mask, while the outside
// mode carries a set of leftover pieces from mask to mask.
constexpr int MaxPieces = 64;
}

void RenderContext::Emit(TextureId texture, BlendMode blend, const ClipPolygon& poly) {
  Vertex v[ClipPolygon::Capacity];
  for (int i = 0; i < poly.count; ++i) {
    v[i].x = poly.v[i].p.x, v[i].y = poly.v[i].p.y;
    v[i].u = poly.v[i].uv.x, v[i].v = poly.v[i].uv.y;
    DrawList::SetColor(v[i], poly.v[i].c);
  }
  list_->AddConvex(texture, blend, v, poly.count);
}

void RenderContext::AddWorldQuad(TextureId texture, BlendMode blend, const Vec2 world[4], const Vec2 uv[4],
                                 Color color, MaskInteraction interaction, SortValue sorting) {
  Vec2 px[4];
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; ++i) {
    px[i] = worldToPixels_.Apply(world[i]);
    minX = std::min(minX, px[i].x), maxX = std::max(maxX, px[i].x);
    minY = std::min(minY, px[i].y), maxY = std::max(maxY, px[i].y);
  }
  if (interaction == MaskInteraction::None || !masks_) {
    // Without a mask list there is nothing to be inside of, so the quad is dropped; the outside
    // mode draws it whole.
    if (interaction == MaskInteraction::VisibleInsideMask) return;
    list_->AddQuad(texture, blend, px, uv, color);
    return;
  }

  ClipPolygon quad;
  quad.count = 4;
  for (int i = 0; i < 4; ++i) quad.v[i] = {px[i], uv[i], color};

  auto overlaps = [&](const MaskRegion& m) {
    return m.Affects(sorting) && m.minX <= maxX && minX <= m.maxX && m.minY <= maxY && minY <= m.maxY;
  };

  if (interaction == MaskInteraction::VisibleInsideMask) {
    ClipPolygon piece;
    // Each overlapping mask cuts the original quad, not the previous result, so the masks add up
    // instead of intersecting.
    for (const MaskRegion& m : *masks_)
      if (overlaps(m) && ClipInside(quad, m.corners, 4, piece)) Emit(texture, blend, piece);
    return;
  }

  // Outside: subtract every mask in turn from the pieces left so far.
  pieces_.clear();
  pieces_.push_back(quad);
  ClipPolygon out[4];
  for (const MaskRegion& m : *masks_) {
    if (!overlaps(m)) continue;
    nextPieces_.clear();
    for (const ClipPolygon& p : pieces_) {
      int n = ClipOutside(p, m.corners, 4, out, 4);
      // One piece can leave up to four, so three masks may take the count through 4 and 16 to 64.
      // Beyond MaxPieces the rest are dropped and not drawn.
      for (int i = 0; i < n && static_cast<int>(nextPieces_.size()) < MaxPieces; ++i)
        nextPieces_.push_back(out[i]);
    }
    pieces_.swap(nextPieces_);
    if (pieces_.empty()) return;
  }
  for (const ClipPolygon& p : pieces_) Emit(texture, blend, p);
}

}  // namespace tw
