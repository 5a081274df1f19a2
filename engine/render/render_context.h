// What a world renderer draws into: the frame's draw list, the camera's world-to-pixel map and the
// sprite masks in view, which quads with a mask interaction are clipped against.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/mask_clip.h"
#include "engine/render/world_renderer.h"

namespace tw {

/// How a sprite meets the sprite masks.
enum class MaskInteraction : uint8_t {
  None,                ///< masks do not affect it
  VisibleInsideMask,   ///< drawn only inside the masks
  VisibleOutsideMask,  ///< drawn only outside the masks
};

/// One mask's region as the camera sees it (pixels).
struct MaskRegion {
  Vec2 corners[4];
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool customRange = false;
  SortValue back, front;  ///< with customRange: affects renderers above back, up to front
  bool Affects(SortValue s) const { return !customRange || (back < s && s <= front); }
};

class RenderContext {
 public:
  RenderContext(DrawList& list, const Affine& worldToPixels) : list_(&list), worldToPixels_(worldToPixels) {}
  /// Points the context at another frame, keeping its scratch memory.
  void Reset(DrawList& list, const Affine& worldToPixels) {
    list_ = &list;
    worldToPixels_ = worldToPixels;
    masks_ = nullptr;
  }

  DrawList& List() { return *list_; }
  const Affine& WorldToPixels() const { return worldToPixels_; }
  Vec2 ToPixels(Vec2 world) const { return worldToPixels_.Apply(world); }

  /// The masks of this frame; the vector must outlive the drawing.
  void SetMasks(const std::vector<MaskRegion>* masks) { masks_ = masks; }

  /// A textured quad by its world corners (in order around it) with uv and a colour, clipped by the
  /// masks that affect `sorting` when `interaction` asks for it. Several masks under a sprite that
  /// is visible inside them each show their part of it.
  void AddWorldQuad(TextureId texture, BlendMode blend, const Vec2 world[4], const Vec2 uv[4], Color color,
                    MaskInteraction interaction = MaskInteraction::None, SortValue sorting = {});

 private:
  void Emit(TextureId texture, BlendMode blend, const ClipPolygon& poly);

  DrawList* list_;
  Affine worldToPixels_;
  const std::vector<MaskRegion>* masks_ = nullptr;
  std::vector<ClipPolygon> pieces_;
  std::vector<ClipPolygon> nextPieces_;
};

}  // namespace tw
