// Layout, drawing, picking and press routing of every canvas.
#include "engine/ui/canvas_system.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/glyph_atlas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace tw {
namespace {

CanvasSystem* g_current = nullptr;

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

ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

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
  for (const auto& root : runtime_.SceneRoots()) ScanScene(root.get());
  for (const auto& root : runtime_.KeptRoots()) ScanScene(root.get());
}

CanvasSystem::~CanvasSystem() {
  RenderOverlays::Remove(this);
  runtime_.RemoveSystem(this);
  if (g_current == this) g_current = nullptr;
}

CanvasSystem* CanvasSystem::TryCurrent() { return g_current; }

void CanvasSystem::ScanScene(GameObject* g) {
  if (!g->ActiveInHierarchy()) return;
  if (Canvas* c = g->GetComponent<Canvas>(); c && c->Enabled()) Register(c);
  for (size_t i = 0; i < g->ChildCount(); ++i) ScanScene(g->Child(i));
}

void CanvasSystem::Register(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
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
    c.Place(view_);
    LayoutObject(g, c, nullptr);
    return;
  }
  Affine parentToWorld = g.Parent() ? g.Parent()->transform().LocalToWorld() : Affine{};
  Affine toScreen = c.WorldToScreen() * parentToWorld;
  // Glyph sizes follow the canvas, not an element's own (often animated) scale.
  Affine rootToScreen = toScreen * Affine::Trs(g.transform().LocalPosition().xy(), g.transform().LocalAngle(),
                                               g.transform().LocalScale().xy());
  pixelsPerUnit_ = AxisScale(rootToScreen);
  WalkObject(g, c, toScreen, nullptr, mode);
}

void CanvasSystem::LayoutObject(GameObject& g, Canvas& canvas, const UiRect* parentRect) {
  const bool root = &g == &canvas.gameObject();
  RectTransform* rt = nullptr;
  if (!FindParts(g, root, rt, nullptr)) return;  // laid out as a canvas of its own
  // Below the root the parent's rectangle is at hand; the root's parent lies outside the canvas.
  UiRect rect;
  if (rt) {
    if (root) {
      rt->ApplyLayout();
      rect = rt->Rect();
    } else {
      rt->ApplyLayoutWithin(parentRect);
      rect = rt->RectWithin(parentRect);
    }
  }
  for (size_t i = 0; i < g.ChildCount(); ++i)
    if (GameObject* child = g.Child(i); child->ActiveSelf())
      LayoutObject(*child, canvas, rt ? &rect : nullptr);
}

bool CanvasSystem::FindParts(const GameObject& g, bool root, RectTransform*& rt, bool* masked) {
  // One pass over the components: the first RectTransform, a mask, and whether a canvas sits here.
  using Parts = ComponentKinds<Canvas, RectTransform, RectMask>;
  for (const auto& comp : g.Components()) {
    Component* c = comp.get();
    if (!c || c->IsDestroying()) continue;
    // Nearly every element has a plain RectTransform, which is neither of the others.
    static_assert(!std::is_base_of_v<Canvas, RectTransform> && !std::is_base_of_v<RectMask, RectTransform>);
    if (&typeid(*c) == &typeid(RectTransform)) {
      if (!rt) rt = static_cast<RectTransform*>(c);
      continue;
    }
    const uint8_t kinds = Parts::Of(c);
    if (!root && (kinds & Parts::Bit<Canvas>())) return false;
    if (!rt && (kinds & Parts::Bit<RectTransform>())) rt = static_cast<RectTransform*>(c);
    if (masked && (kinds & Parts::Bit<RectMask>())) *masked = true;
  }
  return true;
}

void CanvasSystem::WalkObject(GameObject& g, Canvas& canvas, const Affine& parentToScreen,
                              const ClipRect* clip, Walk mode) {
  RectTransform* rt = nullptr;
  bool hasMask = false;
  if (!FindParts(g, &g == &canvas.gameObject(), rt, &hasMask)) return;  // drawn as a canvas of its own
  const Transform& t = g.transform();
  Affine toScreen = parentToScreen * Affine::Trs(t.LocalPosition().xy(), t.LocalAngle(), t.LocalScale().xy());

  if (rt) {
    for (const auto& comp : g.Components()) {
      auto* graphic = ComponentCast<Graphic>(comp.get());
      if (!graphic || !graphic->Enabled() || graphic->IsDestroying()) continue;
      if (mode == Walk::Draw) {
        UiDrawContext ctx{*drawing_, toScreen, pixelsPerUnit_};
        graphic->Populate(ctx);
      } else if (graphic->raycastTarget && InClip(clip, rayPoint_) &&
                 std::fabs(toScreen.Determinant()) > 1e-12f &&
                 graphic->HitTest(toScreen.Inverse().Apply(rayPoint_))) {
        rayHit_ = &g;
        rayGraphic_ = graphic;
      }
    }
  }

  ClipRect childClip;
  const ClipRect* inner = clip;
  const bool masked = rt && hasMask;
  if (masked) {
    childClip = ScreenBounds(toScreen, rt->Rect());
    if (clip) childClip = Intersect(childClip, *clip);
    inner = &childClip;
    if (mode == Walk::Draw) drawing_->PushClip(childClip);
  }
  for (size_t i = 0; i < g.ChildCount(); ++i)
    if (GameObject* child = g.Child(i); child->ActiveSelf())
      WalkObject(*child, canvas, toScreen, inner, mode);
  if (masked && mode == Walk::Draw) drawing_->PopClip();
}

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
    v.worldToScreen = rv.worldToPixels;
    const Affine& a = v.worldToScreen;
    const Affine& b = view_.worldToScreen;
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

GameObject* CanvasSystem::Raycast(Vec2 screen, Graphic** graphic) {
  rayPoint_ = screen;
  rayHit_ = nullptr;
  rayGraphic_ = nullptr;
  for (Canvas* c : canvases_) WalkCanvas(*c, Walk::Raycast);
  if (graphic) *graphic = rayGraphic_;
  return rayHit_;
}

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
  p = {};
  if (Component* h = FindHandler(hit)) {
    p.active = true;
    p.handler = h;
    dynamic_cast<PointerHandler*>(h)->OnPointerDown({finger, screen, hit});
  }
  return hit;
}

void CanvasSystem::PointerUp(int finger, Vec2 screen) {
  if (finger < 0 || finger >= MaxPointers) return;
  Press p = presses_[static_cast<size_t>(finger)];
  presses_[static_cast<size_t>(finger)] = {};
  Component* h = p.active ? p.handler.Get() : nullptr;
  if (!h) return;
  GameObject* hit = Raycast(screen);
  dynamic_cast<PointerHandler*>(h)->OnPointerUp({finger, screen, hit});
  // The up handler may have switched the element off or destroyed it: then there is no click.
  if (p.handler.Get() && h->IsActiveAndEnabled() && FindHandler(hit) == h)
    dynamic_cast<PointerHandler*>(h)->OnPointerClick({finger, screen, hit});
}

void CanvasSystem::CancelPointers() { presses_.fill({}); }

}  // namespace tw
