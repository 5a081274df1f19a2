// Screen-space layers drawn over the world each frame (the user-interface canvases).
#pragma once

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace tw {

class Camera;

/// What the picture being drawn shows: its size and the camera of the world under it.
struct RenderView {
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels
  /// The main camera the world was drawn with, or nullptr (then only overlays are drawn).
  const Camera* camera = nullptr;
  /// World points to pixels (origin top-left, y down) through `camera`; identity without one.
  Affine worldToPixels{};
};

/// Something drawn after every world renderer, in screen pixels. Register it while it should be
/// drawn; overlays are drawn by ascending order, ties in registration order.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  /// Adds this frame's geometry to `list` (pixels, origin top-left, y down).
  virtual void DrawOverlay(DrawList& list, const RenderView& view) = 0;
};

/// The overlays the render system draws. Registration works without a render system (headless),
/// where nothing is drawn.
class RenderOverlays {
 public:
  static void Add(RenderOverlay* overlay, int order = 0);
  /// Safe for an overlay that is not registered.
  static void Remove(RenderOverlay* overlay);
  /// Draws every registered overlay into `list`.
  static void DrawAll(DrawList& list, const RenderView& view);
  static int Count();
};

}  // namespace tw
