// Gestures from raw input events: per-finger state, picking and the calls to handlers.
#include "engine/input/gesture_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/touch_handler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_system.h"

namespace tw {
namespace {
// Each frame the system takes the input events that are due, folds them into one record per finger
// and turns those into touch gestures. A press picks its target once, the canvas first and then
// the physics colliders, and the record keeps the object whose handlers answer. Release and tap go
// back to that kept object, whatever lies under the finger by then. Step sets the frame number and
// clock before any event is handled, since the rest reads them.
GestureSystem* g_current = nullptr;
}  // namespace

GestureSystem::GestureSystem(Runtime& runtime, GestureSettings settings)
    : runtime_(runtime), settings_(settings) {
  g_current = this;
  runtime_.AddSystem(Phase::Input, this);
}

GestureSystem::~GestureSystem() {
  runtime_.RemoveSystem(this);
  // A newer system may have taken the slot since; it must stay current when the older one goes.
  if (g_current == this) g_current = nullptr;
}

GestureSystem* GestureSystem::TryCurrent() { return g_current; }

bool GestureSystem::IsFingerDown(int finger) const {
  return finger >= 0 && finger < MaxFingers && fingers_[static_cast<size_t>(finger)].down;
}

int GestureSystem::FingerCount() const {
  return static_cast<int>(
      std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down; }));
}

void GestureSystem::StartRecording() {
  recording_ = true;
  recorded_.clear();
}

// Ends the touches silently: no TouchUp or Tap follows. Handlers may call this in the middle of a
// gesture, so OnUp looks at the down flag again after sending.
void GestureSystem::CancelTouches() {
  fingers_.fill({});
  if (CanvasSystem* canvas = CanvasSystem::TryCurrent()) canvas->CancelPointers();
}

Vec2 GestureSystem::ToScreenPoint(const InputEvent& e) const {
  // Events count y downwards: on a screen 720 high, y 100 becomes 620. ToWindowPixel is the same
  // flip and undoes it for the canvas.
  return {e.x, static_cast<float>(Screen::Height()) - e.y};
}

Vec2 GestureSystem::ToWindowPixel(Vec2 p) const { return {p.x, static_cast<float>(Screen::Height()) - p.y}; }

// Returns the nearest object, from g upwards, with at least one usable handler; ForEachHandler
// then calls all the usable ones on it.
GameObject* GestureSystem::HandlerObjectOf(GameObject* g) {
  for (; g; g = g->Parent())
    for (const auto& c : g->Components())
      if (ComponentCast<TouchHandler>(c.get()) && c->IsActiveAndEnabled() && !c->IsDestroying()) return g;
  return nullptr;
}

template <class Fn>
void GestureSystem::ForEachHandler(GameObject* g, Fn fn) {
  // By index: a handler may add components to its object.
  for (size_t i = 0; g && i < g->Components().size(); ++i) {
    Component* c = g->Components()[i].get();
    // Checked just before each call, so a handler switched off by an earlier one in this loop is
    // passed over.
    if (auto* h = ComponentCast<TouchHandler>(c); h && c->IsActiveAndEnabled() && !c->IsDestroying()) fn(*h);
  }
}

GameObject* GestureSystem::PickCollider(Vec2 position, GameObject** handlerObject) {
  *handlerObject = nullptr;
  PhysicsWorld* world = PhysicsWorld::TryCurrent();
  const Camera* cam = Camera::Main();
  if (!world || !cam) return nullptr;
  Vec3 w = cam->ScreenToWorldPoint({position.x, position.y, 0});
  world->OverlapPoint(w.xy(), overlap_);
  // The first overlap with a handler wins; colliders without one do not block those after them.
  // The collider's own object is returned, while the handler may sit on a parent.
  for (Collider* c : overlap_)
    if (GameObject* h = HandlerObjectOf(&c->gameObject())) {
      *handlerObject = h;
      return &c->gameObject();
    }
  return nullptr;
}

GameObject* GestureSystem::Pick(Vec2 position, bool* overUI) {
  if (overUI) *overUI = false;
  if (CanvasSystem* canvas = CanvasSystem::TryCurrent()) {
    // Layout runs at most once a frame, at the first pick that needs it; Step clears the flag.
    if (!laidOut_) {
      canvas->Layout();
      laidOut_ = true;
    }
    if (GameObject* hit = canvas->Raycast(ToWindowPixel(position))) {
      if (overUI) *overUI = true;
      return hit;
    }
  }
  GameObject* handler = nullptr;
  return PickCollider(position, &handler);
}

Gesture GestureSystem::MakeGesture(GestureType type, int finger, Finger& f) {
  Gesture g;
  g.type = type;
  g.finger = finger;
  g.position = f.position;
  g.startPosition = f.start;
  g.actionTime = static_cast<float>(now_ - f.downTime);
  g.startObject = f.startObject.Get();
  g.startedOverUI = f.startedOverUI;
  return g;
}

void GestureSystem::OnDown(int finger, Vec2 p) {
  Finger& f = fingers_[static_cast<size_t>(finger)];
  f = {};
  f.down = true;
  // With lastSent at the press point, movement later in the same frame counts: down at x 100, then
  // a move to 108, gives the first TouchDown a delta of 8.
  f.position = f.start = f.lastSent = p;
  f.downTime = now_;

  GameObject* picked = nullptr;
  GameObject* handler = nullptr;
  CanvasSystem* canvas = CanvasSystem::TryCurrent();
  if (canvas) {
    if (!laidOut_) {
      canvas->Layout();
      laidOut_ = true;
    }
    picked = canvas->PointerDown(finger, ToWindowPixel(p));
    f.startedOverUI = picked != nullptr;
  }
  // A canvas hit leaves the handler null, so no TouchHandler hears of a touch that began on the
  // interface.
  if (!picked) picked = PickCollider(p, &handler);
  f.startObject = picked;
  f.handlerObject = handler;

  Gesture g = MakeGesture(GestureType::TouchStart, finger, f);
  g.pickedObject = picked;
  g.isOverUI = f.startedOverUI;
  ForEachHandler(handler, [&](TouchHandler& h) { h.OnTouchStart(g); });
  onTouchStart.Invoke(g);
}

void GestureSystem::SendTouchDown(int finger) {
  Finger& f = fingers_[static_cast<size_t>(finger)];
  // Keeps the pass at the end of Step from repeating what OnUp has already sent.
  if (!f.down || f.sentFrame == frame_) return;
  f.sentFrame = frame_;
  Gesture g = MakeGesture(GestureType::TouchDown, finger, f);
  g.pickedObject = Pick(f.position, &g.isOverUI);
  g.deltaPosition = f.position - f.lastSent;
  f.lastSent = f.position;
  onTouchDown.Invoke(g);
}

void GestureSystem::OnUp(int finger, Vec2 p) {
  Finger& f = fingers_[static_cast<size_t>(finger)];
  f.position = p;
  // The farthest distance counts, not the final one: a finger that wanders off and comes back is
  // no tap.
  f.maxTravel = std::max(f.maxTravel, Vec2::Distance(p, f.start));
  SendTouchDown(finger);  // may run handlers that cancel touches
  if (!f.down) return;

  // Worked out before the record is cleared below. A limit of 0.1 inches at 160 dots per inch, for
  // example, allows 16 pixels.
  bool tap = f.maxTravel <= settings_.tapMaxMoveInches * Screen::Dpi() &&
             now_ - f.downTime <= settings_.tapMaxSeconds;
  Ref<GameObject> handler = f.handlerObject;
  Gesture g = MakeGesture(GestureType::TouchUp, finger, f);
  g.pickedObject = Pick(p, &g.isOverUI);
  g.deltaPosition = p - f.lastSent;
  f = {};  // the finger is up before anyone hears of it, so a handler sees a consistent state

  // Pairs with the PointerDown that hit the canvas, even if the finger has since left the
  // interface.
  if (g.startedOverUI)
    if (CanvasSystem* canvas = CanvasSystem::TryCurrent()) canvas->PointerUp(finger, ToWindowPixel(p));
  ForEachHandler(handler.Get(), [&](TouchHandler& h) { h.OnTouchUp(g); });
  onTouchUp.Invoke(g);
  if (!tap) return;
  g.type = GestureType::Tap;
  // An up handler may have destroyed the object or switched its handlers off: then no tap.
  ForEachHandler(handler.Get(), [&](TouchHandler& h) { h.OnTap(g); });
  onTap.Invoke(g);
}

void GestureSystem::Handle(const InputEvent& e) {
  if (e.type == InputEventType::Back) {
    backDown_ = true;
    onBack.Invoke();
    return;
  }
  // The finger number indexes the array, and a NaN or infinite position would spoil the distances
  // and picks.
  if (e.finger < 0 || e.finger >= MaxFingers || !std::isfinite(e.x) || !std::isfinite(e.y)) return;
  Vec2 p = ToScreenPoint(e);
  Finger& f = fingers_[static_cast<size_t>(e.finger)];
  switch (e.type) {
    case InputEventType::Down:
      if (!f.down) {
        OnDown(e.finger, p);
        break;
      }
      [[fallthrough]];  // a second down without an up: the finger moved
    case InputEventType::Move:
      if (f.down) {
        // Moves are only stored: several in one frame become a single TouchDown with their total
        // delta.
        f.position = p;
        f.maxTravel = std::max(f.maxTravel, Vec2::Distance(p, f.start));
      }
      break;
    case InputEventType::Up:
      if (f.down) OnUp(e.finger, p);
      break;
    case InputEventType::Back: break;
  }
}

void GestureSystem::Step(const FrameTime& time) {
  frame_ = time.frameCount;
  now_ = time.unscaledTime;
  backDown_ = false;
  laidOut_ = false;
  due_.clear();
  queue_.TakeDue(frame_, due_);
  if (recording_) recorded_.insert(recorded_.end(), due_.begin(), due_.end());
  for (const InputEvent& e : due_) Handle(e);
  // Comes after all events, so fingers held still report too, each at its latest position.
  for (int i = 0; i < MaxFingers; ++i) SendTouchDown(i);
}

}  // namespace tw
