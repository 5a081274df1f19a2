// One egg slot of the heroine shop: not found, in opening (paid into by holding a finger on it),
// or open (the heroine shown, worn by a tap).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/input/touch_handler.h"
#include "game/progress/pay_in.h"

namespace tw {
class Animator;
class Collider;
class SpriteRenderer;
class TextGraphic;
class Timeline;
}  // namespace tw

namespace tidewell {

class HeroineData;
class Shop;

/// Template "Prefabs/ShopSlot": this component and the slot's animator ("ui_shop_playerslot",
/// "ui_shop_playerslot_pressed") and touch collider on the root; children "Questionmark"
/// (sprite), "Player" (holder of the heroine figure), "Egg" (its animator, with "ui_shop_open"
/// whose events "spawn_heroine" and "open_complete" call back here, and its own time line) with
/// "Egg/Price" (a text) and "Egg/Content" (the growth animator, state "ui_shop_egg_developement")
/// holding the sprites "Shell" and "Core".
///
/// A heroine may stand in two slots (the catalogue repeats to fill the grid). Every send is booked
/// in the profile's register at once (the save comes at the release), and what a slot may send is
/// limited by that register, so two copies never pay past the price together.
class ShopSlot : public tw::Component, public tw::TouchHandler {
 public:
  static constexpr const char* SlotState = "ui_shop_playerslot";
  static constexpr const char* PressedState = "ui_shop_playerslot_pressed";
  static constexpr const char* OpenState = "ui_shop_open";
  static constexpr const char* GrowState = "ui_shop_egg_developement";

  const HeroineData* Heroine() const { return heroine; }
  void SetHeroine(const HeroineData* data) { heroine = data; }

  void OnTouchStart(const tw::Gesture&) override;
  void OnTouchUp(const tw::Gesture&) override;
  void OnTap(const tw::Gesture&) override;
  void AllowTouch();
  /// Also ends a press cut off by the shop closing, reporting what it sent.
  void DisAllowTouch();
  /// Shows the slot's state from the profile.
  void UpdateSlot();

  bool Pressed() const { return pressed; }
  /// Essence that has arrived in this heroine's egg (as this slot counts it).
  std::int32_t Paid() const { return paid; }
  /// Sends since the last save.
  std::int32_t Unsaved() const { return payIn.paidSinceLastSave; }
  /// Flights towards this slot not landed yet.
  std::int32_t InFlight() const { return sentButNotRecieved; }
  bool EggShown() const;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  void Prepare();
  bool Collected() const;
  /// The first slot of this heroine in shop order: the one the selector marks.
  bool FirstCopy() const;
  std::int32_t Price() const;
  /// The register: every essence sent to this heroine's egg, landed or not.
  std::int32_t Committed() const;
  /// Committed minus what is still flying to any slot of this heroine: what has arrived.
  std::int32_t Arrived() const;
  void SendOne();
  void Receive();
  /// Price text, growth and the egg's pace from what has arrived.
  void ShowArrived();
  void SetPriceText(std::int32_t shownPaid);
  void ReportPaidToGameManager();
  void OnHeroineUnlocked(const std::string& id);
  void SpawnHeroine();
  void RestartEggCycle();

  tw::SpriteRenderer* questionmark = nullptr;
  tw::TextGraphic* priceText = nullptr;
  tw::SpriteRenderer* eggShell = nullptr;
  tw::SpriteRenderer* eggCore = nullptr;
  tw::GameObject* playerHat = nullptr;
  tw::GameObject* player = nullptr;  // the figure made under playerHat
  tw::GameObject* egg = nullptr;
  tw::Timeline* eggAnimatorClock = nullptr;
  tw::Animator* eggAnimator = nullptr;
  tw::Animator* eggGrowAnimator = nullptr;
  Shop* shop = nullptr;  // the parent
  tw::Animator* animator = nullptr;
  tw::Collider* touchCollider = nullptr;

  const HeroineData* heroine = nullptr;
  bool pressed = false;
  PayIn payIn;
  std::int32_t paid = 0;
  std::int32_t sentButNotRecieved = 0;
  bool started = false;
  bool opening = false;  // this slot's essence completed the price
  tw::Subscription unlockedSubscription = 0;
};

}  // namespace tidewell
