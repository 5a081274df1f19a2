// The user-interface step: lays out every canvas, draws it over the scene, finds what is under a
// pointer and routes presses to the element's handler.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_overlay.h"
#include "engine/ui/canvas.h"

namespace tw {

class Component;
class GameObject;
class Graphic;
class RectTransform;
struct UiRect;

/// One per Runtime; it adds itself to the render phase and to the render overlays when made, and
/// leaves both when destroyed. Canvases made before it are taken over.
///
/// Once a frame (in the render phase, which runs headless too: objects under a canvas take their
/// positions from it; or when the render system asks for the overlay, whichever comes first) every
/// active canvas is placed for the view and its rectangles are laid out from the top down. As an
/// overlay it then puts every canvas's graphics into the frame's draw list, canvases by sortOrder,
/// elements in tree order. Nothing is allocated once the draw list has reached its size.
class CanvasSystem final : public System, public RenderOverlay {
 public:
  static constexpr int MaxPointers = 10;

  explicit CanvasSystem(Runtime& runtime);
  ~CanvasSystem() override;
  CanvasSystem(const CanvasSystem&) = delete;
  CanvasSystem& operator=(const CanvasSystem&) = delete;

  static CanvasSystem* TryCurrent();

  void Step(const FrameTime& time) override;
  void DrawOverlay(DrawList& list, const RenderView& view) override;

  /// Where the view (screen size, camera) comes from; the default is the screen (Screen) seen
  /// through the main camera (Camera::Main), when there is one.
  void SetViewSource(std::function<void(CanvasView&)> source);
  /// The view as the source gives it now.
  CanvasView View() const;

  /// Places and lays out every canvas now (picking calls this before looking).
  void Layout();
  /// The topmost raycast target under `screen` (pixels, origin top-left, y down) as the canvases
  /// were last laid out; nullptr when none. `graphic` receives the hit graphic.
  GameObject* Raycast(Vec2 screen, Graphic** graphic = nullptr);

  /// A pointer went down at `screen`: the press goes to the handler of the topmost raycast target
  /// (see PointerHandler). Returns that target (nullptr: no element was hit).
  GameObject* PointerDown(int finger, Vec2 screen);
  /// The pointer of `finger` came up: up to the pressed handler, then its click when the pointer is
  /// still over it.
  void PointerUp(int finger, Vec2 screen);
  /// Forgets every press without telling the handlers (scene changes).
  void CancelPointers();

  /// Lays out now and adds every canvas's graphics to `list` (tests, off-screen pictures).
  void Draw(DrawList& list);
  /// Active canvases in drawing order as of the last layout.
  const std::vector<Canvas*>& Canvases() const { return canvases_; }

 private:
  friend class Canvas;
  void Register(Canvas* c);
  void Unregister(Canvas* c);
  void Sort();
  void ScanScene(GameObject* g);
  enum class Walk : uint8_t { Layout, Draw, Raycast };
  void WalkCanvas(Canvas& c, Walk mode);
  // Layout writes local positions only, top down, handing each element its parent's rectangle.
  static void LayoutTree(CanvasTree& tree);
  // Draw and Raycast start from the mapping of the root's parent space to the screen; each element
  // gets its own mapping and the clip of the masks above it.
  static void MapElement(CanvasTree& tree, uint32_t i, const Affine& parentToScreen, const ClipRect* clip);
  void DrawTree(CanvasTree& tree, const Affine& rootParentToScreen);
  void RaycastTree(CanvasTree& tree, const Affine& rootParentToScreen);
  // Element `i` mapped (with its parents) once per picking walk `walk`.
  static const Affine& MapForPick(CanvasTree& tree, uint32_t i, const Affine& rootParentToScreen,
                                  uint32_t walk);
  void LayoutOncePerFrame();
  void DrawCanvases(DrawList& list);
  Component* FindHandler(GameObject* hit) const;

  Runtime& runtime_;
  std::vector<Canvas*> canvases_;
  uint32_t nextOrder_ = 1;
  std::function<void(CanvasView&)> viewSource_;
  CanvasView view_;
  DrawList* drawing_ = nullptr;  // the list of the Draw in progress
  float pixelsPerUnit_ = 1;
  int laidOutFrame_ = -1;

  // Raycast state while walking.
  Vec2 rayPoint_;
  GameObject* rayHit_ = nullptr;
  Graphic* rayGraphic_ = nullptr;

  struct Press {
    bool active = false;
    Ref<Component> handler;
  };
  std::array<Press, MaxPointers> presses_{};
};

}  // namespace tw
