// Culling, sorting and drawing the world, then the overlays, once per frame.
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/render_overlay.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/world_renderer.h"

namespace tw {

namespace {

// Draws the world for a camera and, in the per-frame step, the overlays on top. DrawWorld collects
// the enabled renderers in view, sorts them, turns the masks into pixel regions and lets each
// renderer add its geometry; the result reaches the renderer only at Submit. Both callers share
// DrawWorld's scratch memory but keep separate draw lists.
struct Entry {
  SortValue sort;
  float z;
  uint64_t sequence;
  const WorldRenderer* renderer;
};

struct Scratch {
  std::vector<Entry> entries;
  std::vector<MaskRegion> masks;
  RenderContext context;
};

Scratch& GetScratch() {
  static DrawList none;
  // The context cannot be built without a list, so it starts on an empty one until DrawWorld
  // resets it to the real one.
  static Scratch s{{}, {}, RenderContext(none, {})};
  return s;
}

bool InView(const Bounds& b, const WorldRect& view) {
  if (b.empty) return false;
  Vec3 lo = b.Min(), hi = b.Max();
  // Touching edges count as in view, and z plays no part.
  return lo.x <= view.xMax && view.xMin <= hi.x && lo.y <= view.yMax && view.yMin <= hi.y;
}

void GatherMasks(const Affine& toPixels, std::vector<MaskRegion>& out) {
  out.clear();
  for (const SpriteMask* m : SpriteMask::Active()) {
    Vec2 c[4];
    if (!m->WorldCorners(c)) continue;
    MaskRegion r;
    // Starting inverted lets the first corner set both ends of the box.
    r.minX = r.minY = 1e30f;
    r.maxX = r.maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
      r.corners[i] = toPixels.Apply(c[i]);
      r.minX = std::min(r.minX, r.corners[i].x), r.maxX = std::max(r.maxX, r.corners[i].x);
      r.minY = std::min(r.minY, r.corners[i].y), r.maxY = std::max(r.maxY, r.corners[i].y);
    }
    r.customRange = m->customRange;
    r.back = m->back;
    r.front = m->front;
    out.push_back(r);
  }
}

}  // namespace

int DrawWorld(Camera& camera, DrawList& list) {
  Scratch& s = GetScratch();
  camera.onPreCull.Invoke(camera);
  // Read after onPreCull, so a handler can still move the camera before culling.
  WorldRect view = camera.ViewRect();
  s.entries.clear();
  for (const WorldRenderer* r : WorldRenderer::Active()) {
    if (!r->IsActiveAndEnabled()) continue;
    Bounds b = r->GetBounds();
    if (!InView(b, view)) continue;
    s.entries.push_back({r->Sorting(), b.center.z, r->Sequence(), r});
  }
  std::sort(s.entries.begin(), s.entries.end(), [](const Entry& a, const Entry& b) {
    if (a.sort != b.sort) return a.sort < b.sort;
    // At equal sorting the larger z is drawn first, so z 5 lies under z 1. The sequence settles
    // remaining ties, since std::sort does not keep equal entries in order.
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
  });

  camera.onPreRender.Invoke(camera);
  // Changes made in onPreRender shift the drawing but no longer alter which renderers were picked.
  Affine toPixels = camera.WorldToPixels();
  GatherMasks(toPixels, s.masks);
  s.context.Reset(list, toPixels);
  s.context.SetMasks(&s.masks);
  for (const Entry& e : s.entries) e.renderer->Draw(s.context);
  return static_cast<int>(s.entries.size());
}

void RenderSystem::RenderCamera(Camera& camera, Renderer& renderer) {
  static DrawList list;
  list.Clear();
  RenderTexture* target = camera.TargetTexture();
  renderer.SetRenderTarget(target ? target->Target() : RenderTargetId{});
  renderer.BeginFrame(camera.BackgroundColor());
  if (target) target->NoteClear(camera.BackgroundColor());
  DrawWorld(camera, list);
  list.Submit(renderer);
  renderer.SetRenderTarget({});
}

void RenderSystem::Step(const FrameTime&) {
  Renderer& renderer = Renderer::Current();
  list_.Clear();
  renderer.SetRenderTarget({});
  Camera* camera = Camera::Main();
  RenderView view;
  view.width = Screen::Width();
  view.height = Screen::Height();
  visible_ = 0;
  if (camera) {
    renderer.BeginFrame(camera->BackgroundColor());
    visible_ = DrawWorld(*camera, list_);
    view.camera = camera;
    // Taken after DrawWorld, so overlays see the camera as its callbacks left it.
    view.worldToPixels = camera->WorldToPixels();
  } else {
    renderer.BeginFrame({0, 0, 0, 1});
  }
  RenderOverlays::DrawAll(list_, view);
  list_.Submit(renderer);
}

}  // namespace tw
