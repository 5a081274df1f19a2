// The heroine shop: a grid of 24 egg slots one view to the right of the pre-game, slid in and out
// with its interface panel (the canvas child "Zuzuvazozu").
//
// Scene contract (content/Prefabs/Shop.json, a child of the camera rig): this component on the
// root with the child "Selector" (the marker on the worn heroine's slot); `slotTemplate`
// ("Prefabs/ShopSlot") is copied 24 times under it at the end of the first frame, in shop order,
// the catalogue repeating when it holds fewer heroines. The panel's back button calls GoBackToGame.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace tw {
class Prefab;
}

namespace tidewell {

class CameraController;
class ShopSlot;
class UiController;

class Shop : public tw::Component {
 public:
  static constexpr int SlotCount = 24;

  /// Local x of the shop while it is closed: one view width (at the pre-game zoom) to the right.
  float StdPositionX() const { return stdPositionX; }
  /// The view is sliding to the shop: every slot shows its state and takes touches.
  void UpdateAndShow();
  /// Out of sight: the shop's object off.
  void Hide();
  /// Leave the shop (the back button, the back key, wearing a heroine).
  void GoBackToGame();
  /// Moves the selector to a slot's local position.
  void SetSelector(tw::Vec3 localPosition);
  bool Shown() const { return shown; }
  bool Closing() const { return closing; }
  const std::vector<ShopSlot*>& Slots() const { return slots; }

  /// Fields: "slotsPerRow", "startY" (world units), "distance" (column and row spacing, world
  /// units), "slotTemplate", "ui" (the object holding the UiController; found at "/UI" when left
  /// out).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Routine BuildAfterFirstFrame();

  int slotsPerRow = 4;
  float startY = 2.5f;
  tw::Vec2 distance{1.05f, 1.1f};
  const tw::Prefab* slotTemplate = nullptr;
  tw::GameObject* selector = nullptr;  // part of my template
  CameraController* camera = nullptr;  // among my parents
  UiController* uiController = nullptr;
  float stdPositionX = 0;
  std::vector<ShopSlot*> slots;  // children made by me
  bool closing = false;
  bool shown = false;
};

}  // namespace tidewell
