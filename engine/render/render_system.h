// The render step of the frame: culls the world renderers by the main camera's view, sorts and
// draws them, then the overlays (the user-interface canvases), and hands the frame to the renderer.
#pragma once

#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace tw {

class Camera;
class WorldRenderer;

/// Runs in Phase::Render (windowed only; headless runs add none). Each frame it draws into the
/// screen's picture of Renderer::Current(): cleared to the main camera's background colour (black
/// without a camera), the world, then the overlays. Presenting the picture is the window's job.
class RenderSystem final : public System {
 public:
  void Step(const FrameTime& time) override;

  /// Draws the world as `camera` sees it into its target texture, or into the screen's picture
  /// when it has none (without overlays). Culls with the view after onPreCull, draws with the view
  /// after onPreRender.
  static void RenderCamera(Camera& camera, Renderer& renderer);

  /// The geometry of the last frame drawn by Step (tests look at it).
  const DrawList& LastFrame() const { return list_; }
  /// World renderers drawn in the last frame, after culling.
  int VisibleRenderers() const { return visible_; }

 private:
  DrawList list_;
  int visible_ = 0;
};

/// Culls, sorts and draws the world as `camera` sees it into `list`; returns the number of
/// renderers drawn. Reuses static scratch memory (one game thread).
int DrawWorld(Camera& camera, DrawList& list);

}  // namespace tw
