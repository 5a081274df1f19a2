// The heroine shop as the screen flow sees it: a field object beside the pre-game view, slid in
// and out with its interface panel (the canvas child "Zuzuvazozu").
//
// Scene contract (content/Prefabs/Shop.json, a root of the "Game" scene): this component on the
// root; `stdPositionX` is the object's local x while the shop is closed. The panel
// (content/Prefabs/UI/ShopPanel.json) has a back button "Back" that calls GoBackToGame.
// What it does today: UpdateAndShow and Hide only record whether the shop is in view; it holds no
// egg slots.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

class UiController;

class Shop : public tw::Component {
 public:
  /// Local x of the shop's object while the shop is closed, world units.
  float StdPositionX() const { return stdPositionX; }
  /// The view is sliding to the shop: show the current state of every slot.
  void UpdateAndShow();
  /// The view has slid back: the shop is out of sight.
  void Hide();
  /// The panel's back button: slide back to the game.
  void GoBackToGame();
  bool Shown() const { return shown; }

  /// Fields: "stdPositionX" (world units), "ui" (the object holding the UiController).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  UiController* ui = nullptr;
  float stdPositionX = 6;
  bool shown = false;
};

}  // namespace tidewell
