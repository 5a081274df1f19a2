// Layout, drawing, picking and press routing of every canvas.
#include "engine/ui/canvas_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace tw {
namespace {

// Keeps the list of enabled canvases and runs one walk over their element trees for layout,
// drawing or picking. Layout takes the current view, sorts the canvases, places each one and hands
// rectangles from parent to child. Drawing and picking then build each element's screen mapping
// and clip from its parent's. Step and DrawOverlay share a once-per-frame guard, so whichever
// comes first does the layout. Pointer calls pick the topmost hit, look for a handler on it or its
// ancestors and remember that handler per finger until release.
CanvasSystem* g_current = nullptr;

// Bounds all four mapped corners and rounds outward, so a turned element yields its upright
// bounding box. For example, x from 10.2 to 20.1 gives x 10 and width 11.
ClipRect ScreenBounds(const Affine& toScreen, const UiRect& r) {
  Vec2 p[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.x, r.y + r.height}),
               toScreen.Apply({r.x + r.width, r.y + r.height}), toScreen.Apply({r.x + r.width, r.y})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
  return {ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0, static_cast<int>(std::ceil(y1)) - iy0};
}

// Rectangles that do not overlap give a size of 0, not a negative one, and InClip then rejects
// every point.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A null clip lets every point through. Left and top edges count as inside, right and bottom as
// outside, so a point on the border of two adjoining clips belongs to just one.
bool InClip(const ClipRect* clip, Vec2 p) {
  return !clip || (p.x >= static_cast<float>(clip->x) && p.x < static_cast<float>(clip->x + clip->w) &&
                   p.y >= static_cast<float>(clip->y) && p.y < static_cast<float>(clip->y + clip->h));
}

// Screen pixels per local unit along the element's y axis.
float AxisScale(const Affine& m) { return std::sqrt(m.c * m.c + m.d * m.d); }

}  // namespace

CanvasSystem::CanvasSystem(Runtime& runtime) : runtime_(runtime) {
  g_current = this;
  runtime_.AddSystem(Phase::Render, this);
  RenderOverlays::Add(this);
  // Canvases enabled while there was no current system skipped registration in OnEnable, so they
  // are collected here.
  for (const auto& root : runtime_.SceneRoots()) ScanScene(root.get());
  for (const auto& root : runtime_.KeptRoots()) ScanScene(root.get());
}

CanvasSystem::~CanvasSystem() {
  RenderOverlays::Remove(this);
  runtime_.RemoveSystem(this);
  // A system made later may have replaced this one as current; its pointer must stay.
  if (g_current == this) g_current = nullptr;
}

CanvasSystem* CanvasSystem::TryCurrent() { return g_current; }

void CanvasSystem::ScanScene(GameObject* g) {
  if (!g->ActiveInHierarchy()) return;
  if (Canvas* c = g->GetComponent<Canvas>(); c && c->Enabled()) Register(c);
  for (size_t i = 0; i < g->ChildCount(); ++i) ScanScene(g->Child(i));
}

void CanvasSystem::Register(Canvas* c) {
  // The scan and OnEnable can both offer the same canvas, and a second entry would draw it twice.
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
  // A canvas switched off and on again gets a higher number, so it moves above others of equal
  // sortOrder.
  c->order_ = nextOrder_++;
  canvases_.push_back(c);
}

void CanvasSystem::Unregister(Canvas* c) { std::erase(canvases_, c); }

void CanvasSystem::Sort() {
  // Insertion sort: stable, allocation-free, and the list is nearly always in order already.
  for (size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    size_t j = i;
    auto before = [](const Canvas* a, const Canvas* b) {
      return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->order_ < b->order_;
    };
    while (j > 0 && before(c, canvases_[j - 1])) {
      canvases_[j] = canvases_[j - 1];
      --j;
    }
    canvases_[j] = c;
  }
}

void CanvasSystem::SetViewSource(std::function<void(CanvasView&)> source) { viewSource_ = std::move(source); }

CanvasView CanvasSystem::View() const {
  CanvasView v = CanvasView::Screen(Screen::Width(), Screen::Height());
  if (viewSource_) {
    // The source may override any part of the plain screen view, and the main camera is then not
    // consulted.
    viewSource_(v);
    return v;
  }
  if (const Camera* cam = Camera::Main()) {
    const Transform& t = cam->gameObject().transform();
    v = CanvasView::WithCamera(Screen::Width(), Screen::Height(), t.Position(), t.Angle(),
                               cam->OrthographicSize(), cam->Aspect());
    v.worldToScreen = cam->WorldToPixels();  // the camera's own mapping is the one sprites are drawn with
  }
  return v;
}

void CanvasSystem::WalkCanvas(Canvas& c, Walk mode) {
  GameObject& g = c.gameObject();
  if (!g.ActiveInHierarchy()) return;
  if (mode == Walk::Layout) {
    // Place comes first because it sizes the root rectangle that LayoutTree passes down.
    c.Place(view_);
    c.tree_.Refresh(g);
    LayoutTree(c.tree_);
    return;
  }
  c.tree_.Refresh(g);
  // Starts in the parent's space because MapElement applies the root's own transform; starting
  // from the root's LocalToWorld would apply it twice.
  Affine parentToWorld = g.Parent() ? g.Parent()->transform().LocalToWorld() : Affine{};
  Affine toScreen = c.WorldToScreen() * parentToWorld;
  // Glyph sizes follow the canvas, not an element's own (often animated) scale.
  Affine rootToScreen = toScreen * Affine::Trs(g.transform().LocalPosition().xy(), g.transform().LocalAngle(),
                                               g.transform().LocalScale().xy());
  pixelsPerUnit_ = AxisScale(rootToScreen);
  if (mode == Walk::Draw)
    DrawTree(c.tree_, toScreen);
  else
    RaycastTree(c.tree_, toScreen);
}

void CanvasSystem::LayoutTree(CanvasTree& tree) {
  const std::vector<CanvasTree::Element>& elements = tree.Elements();
  // Below the root the parent's rectangle is at hand; the root's parent lies outside the canvas.
  for (const uint32_t i : tree.Visited()) {
    const CanvasTree::Element& e = elements[i];
    RectTransform* rt = e.rect;
    if (!rt) continue;
    if (i == 0) {
      rt->ApplyLayout();
      tree.rects[i] = rt->Rect();
    } else {
      // Relies on Visited giving parents before children, so the parent's rectangle was written
      // earlier in this pass. A parent without a RectTransform passes nullptr, as its slot was not
      // filled.
      const auto p = static_cast<size_t>(e.parent);
      tree.rects[i] = rt->LayOutWithin(elements[p].rect ? &tree.rects[p] : nullptr, e.object->transform());
    }
  }
}

// Fills toScreen[i] with the element's own mapping and inner[i] with the clip for its children:
// the inherited one or, for a mask, its bounds cut down by the inherited one. A masked element
// must have a RectTransform. inner can point into tree.clips, so that storage must not move during
// a walk.
void CanvasSystem::MapElement(CanvasTree& tree, uint32_t i, const Affine& parentToScreen,
                              const ClipRect* clip) {
  const CanvasTree::Element& e = tree.Elements()[i];
  const Transform& t = e.object->transform();
  const Affine toScreen =
      parentToScreen * Affine::Trs(t.LocalPosition().xy(), t.LocalAngle(), t.LocalScale().xy());
  tree.toScreen[i] = toScreen;
  tree.inner[i] = clip;
  if (e.masked) {
    ClipRect& childClip = tree.clips[i];
    childClip = ScreenBounds(toScreen, e.rect->Rect());
    if (clip) childClip = Intersect(childClip, *clip);
    tree.inner[i] = &childClip;
  }
}

void CanvasSystem::DrawTree(CanvasTree& tree, const Affine& rootParentToScreen) {
  const std::vector<CanvasTree::Element>& elements = tree.Elements();
  int32_t openMask = -1;  // the innermost mask pushed
  for (const uint32_t i : tree.Visited()) {
    const CanvasTree::Element& e = elements[i];
    // Past the end of a mask's subtree its clip comes off, innermost first.
    while (openMask >= 0 && i >= elements[static_cast<size_t>(openMask)].end) {
      // A subtree is an index range that stops before end: with a mask at 2 and end 5, elements 3
      // and 4 are clipped and reaching 5 pops it. Looping handles nested masks that end together.
      drawing_->PopClip();
      openMask = elements[static_cast<size_t>(openMask)].maskParent;
    }
    const auto p = static_cast<size_t>(e.parent);
    if (i == 0)
      MapElement(tree, i, rootParentToScreen, nullptr);
    else
      MapElement(tree, i, tree.toScreen[p], tree.inner[p]);
    for (uint32_t k = e.firstGraphic, kEnd = e.firstGraphic + e.graphicCount; k < kEnd; ++k) {
      Graphic* graphic = tree.GraphicAt(k);
      if (!graphic->Enabled() || graphic->IsDestroying()) continue;
      UiDrawContext ctx{*drawing_, tree.toScreen[i], pixelsPerUnit_};
      graphic->Populate(ctx);
    }
    // Pushed after the element's own graphics, so a mask clips its descendants and not itself.
    // Picking matches this by testing an element against its parent's inner clip.
    if (e.masked) {
      drawing_->PushClip(tree.clips[i]);
      openMask = static_cast<int32_t>(i);
    }
  }
  // Masks that reach the end of the tree are still open here; popping them keeps their clips off
  // the next canvas.
  for (; openMask >= 0; openMask = elements[static_cast<size_t>(openMask)].maskParent) drawing_->PopClip();
}

// Recurses to the parent first and stamps each element with the walk number, so ancestors shared
// by several targets are mapped once per pick. Stamps from earlier walks do not match, so nothing
// has to be cleared.
const Affine& CanvasSystem::MapForPick(CanvasTree& tree, uint32_t i, const Affine& rootParentToScreen,
                                       uint32_t walk) {
  if (tree.mapped[i] != walk) {
    const auto p = static_cast<size_t>(tree.Elements()[i].parent);
    if (i == 0) {
      MapElement(tree, i, rootParentToScreen, nullptr);
    } else {
      const Affine& parentToScreen = MapForPick(tree, static_cast<uint32_t>(p), rootParentToScreen, walk);
      MapElement(tree, i, parentToScreen, tree.inner[p]);
    }
    tree.mapped[i] = walk;
  }
  return tree.toScreen[i];
}

void CanvasSystem::RaycastTree(CanvasTree& tree, const Affine& rootParentToScreen) {
  const std::vector<CanvasTree::Element>& elements = tree.Elements();
  const uint32_t walk = tree.NextWalk();
  // Only elements with a graphic that takes hits need their mapping (and their parents').
  for (const uint32_t i : tree.Visited()) {
    const CanvasTree::Element& e = elements[i];
    for (uint32_t k = e.firstGraphic, kEnd = e.firstGraphic + e.graphicCount; k < kEnd; ++k) {
      Graphic* graphic = tree.GraphicAt(k);
      if (!graphic->Enabled() || graphic->IsDestroying() || !graphic->raycastTarget) continue;
      const Affine& toScreen = MapForPick(tree, i, rootParentToScreen, walk);
      // Must follow MapForPick, which fills the parent's inner clip for this walk.
      const ClipRect* clip = i == 0 ? nullptr : tree.inner[static_cast<size_t>(e.parent)];
      // An element scaled to almost nothing has no usable inverse, so it is skipped before Inverse
      // is called.
      if (InClip(clip, rayPoint_) && std::fabs(toScreen.Determinant()) > 1e-12f &&
          graphic->HitTest(toScreen.Inverse().Apply(rayPoint_))) {
        // There is no early exit: later elements are drawn over earlier ones, so the last hit
        // overwrites the others and the topmost wins, across canvases too.
        rayHit_ = e.object;
        rayGraphic_ = graphic;
      }
    }
  }
}

// Does not mark the frame as laid out, so a Step later in the same frame can lay out again.
void CanvasSystem::Layout() {
  view_ = View();
  Sort();
  for (Canvas* c : canvases_) WalkCanvas(*c, Walk::Layout);
}

void CanvasSystem::LayoutOncePerFrame() {
  int frame = runtime_.Time().frameCount;
  if (laidOutFrame_ == frame) return;
  Layout();
  laidOutFrame_ = frame;
}

void CanvasSystem::Step(const FrameTime&) { LayoutOncePerFrame(); }

void CanvasSystem::Draw(DrawList& list) {
  Layout();
  DrawCanvases(list);
}

void CanvasSystem::DrawOverlay(DrawList& list, const RenderView& rv) {
  LayoutOncePerFrame();
  // The camera may have changed its view just before drawing (a zoom in its pre-render handler):
  // then place the canvases again for the view the world was drawn with.
  if (!viewSource_ && rv.camera) {
    const Transform& t = rv.camera->gameObject().transform();
    CanvasView v = CanvasView::WithCamera(rv.width, rv.height, t.Position(), t.Angle(),
                                          rv.camera->OrthographicSize(), rv.camera->Aspect());
    // Takes the matrix the world was drawn with instead of the one WithCamera computed, so the
    // interface and the sprites line up.
    v.worldToScreen = rv.worldToPixels;
    const Affine& a = v.worldToScreen;
    const Affine& b = view_.worldToScreen;
    // Any difference in screen size or mapping calls for a new layout; when all match, the frame's
    // earlier layout is kept and its cost is not paid twice.
    if (v.screenWidth != view_.screenWidth || v.screenHeight != view_.screenHeight || a.a != b.a ||
        a.b != b.b || a.c != b.c || a.d != b.d || a.tx != b.tx || a.ty != b.ty) {
      view_ = v;
      Sort();
      for (Canvas* c : canvases_) WalkCanvas(*c, Walk::Layout);
    }
  }
  DrawCanvases(list);
}

void CanvasSystem::DrawCanvases(DrawList& list) {
  drawing_ = &list;
  for (Canvas* c : canvases_) WalkCanvas(*c, Walk::Draw);
  drawing_ = nullptr;
  // Glyphs first met while drawing reach their textures before the list is submitted.
  GlyphAtlas::Flush();
}

// Keeps the last hit over all canvases in list order. It neither places nor sorts them, so call
// Layout first when objects or the view have changed.
GameObject* CanvasSystem::Raycast(Vec2 screen, Graphic** graphic) {
  rayPoint_ = screen;
  rayHit_ = nullptr;
  rayGraphic_ = nullptr;
  for (Canvas* c : canvases_) WalkCanvas(*c, Walk::Raycast);
  if (graphic) *graphic = rayGraphic_;
  return rayHit_;
}

// Climbs from the hit object to the root, so a hit on a button's label can reach the button's
// handler. Disabled or dying handlers are passed over for the next one found; a null hit gives
// nullptr.
Component* CanvasSystem::FindHandler(GameObject* hit) const {
  for (GameObject* g = hit; g; g = g->Parent())
    for (const auto& comp : g->Components())
      if (ComponentCast<PointerHandler>(comp.get()) && comp->IsActiveAndEnabled() && !comp->IsDestroying())
        return comp.get();
  return nullptr;
}

GameObject* CanvasSystem::PointerDown(int finger, Vec2 screen) {
  if (finger < 0 || finger >= MaxPointers) return nullptr;
  GameObject* hit = Raycast(screen);
  Press& p = presses_[static_cast<size_t>(finger)];
  // A new press of the same finger drops an unfinished one without sending it an up call.
  p = {};
  if (Component* h = FindHandler(hit)) {
    p.active = true;
    // Stored before the callback runs, so a handler that calls CancelPointers from OnPointerDown
    // clears this press as well.
    p.handler = h;
    dynamic_cast<PointerHandler*>(h)->OnPointerDown({finger, screen, hit});
  }
  return hit;
}

void CanvasSystem::PointerUp(int finger, Vec2 screen) {
  if (finger < 0 || finger >= MaxPointers) return;
  Press p = presses_[static_cast<size_t>(finger)];
  // Copied out and cleared before any callback, so a handler that calls back into this system
  // finds the finger free.
  presses_[static_cast<size_t>(finger)] = {};
  Component* h = p.active ? p.handler.Get() : nullptr;
  if (!h) return;
  GameObject* hit = Raycast(screen);
  // Up reaches the pressed handler even when the pointer has left it. The click below compares
  // handlers, not hit objects: pressing a button's label and releasing on its icon still counts.
  dynamic_cast<PointerHandler*>(h)->OnPointerUp({finger, screen, hit});
  // The up handler may have switched the element off or destroyed it: then there is no click.
  if (p.handler.Get() && h->IsActiveAndEnabled() && FindHandler(hit) == h)
    dynamic_cast<PointerHandler*>(h)->OnPointerClick({finger, screen, hit});
}

void CanvasSystem::CancelPointers() { presses_.fill({}); }

}  // namespace tw
