// The warp egg: offered beside the pre-game view for the shortcut in opening; holding a finger on
// it pays essence from the main counter until the shortcut opens.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/touch_handler.h"
#include "game/progress/pay_in.h"
#include "game/ui/pre_game_offer.h"

namespace tw {
class Animator;
class Collider;
class SpriteRenderer;
class TextGraphic;
class Timeline;
}  // namespace tw

namespace tidewell {

class ShortcutData;

/// Template "Prefabs/WarpEgg", a child of the camera rig beside the pre-game view. This component
/// and a touch collider on the root; "Animation" (the move animator: "ui_shortcut_egg_idle",
/// "ui_shortcut_open" whose event "open_complete" hides the egg; its own time line) with
/// "Animation/Price" (the text), "Animation/Complete" (sprite) and "Animation/Content" (the growth
/// animator, state "ui_shortcut_egg_developement") holding "CoreNumber" (sprite).
///
/// Whatever ends a hold (the finger lifting, the egg hidden or left in the field, the game going
/// away) reports what was sent and saves, so no essence leaves the balance without reaching the
/// shortcut's register.
class WarpEgg : public tw::Component, public tw::TouchHandler, public PreGameOffer {
 public:
  static constexpr const char* GrowState = "ui_shortcut_egg_developement";
  static constexpr const char* OpenState = "ui_shortcut_open";
  static constexpr float LeftBehindDistance = 12;  ///< world units below its place: hidden

  // PreGameOffer.
  /// Shows the egg for the shortcut in opening; false when there is none or it is shown already.
  bool ShowIfActive() override;
  void Hide() override;
  /// A run started: stays in the field, untouchable, and scrolls away.
  void HideOnPlay() override;

  void OnTouchStart(const tw::Gesture&) override;
  void OnTouchUp(const tw::Gesture&) override;

  const std::string& Id() const { return id; }
  std::int32_t Paid() const { return paid; }
  std::int32_t Price() const { return price; }
  bool Pressed() const { return pressed; }

  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  void SetWorld();
  void SetText(std::int32_t shownPaid, std::int32_t ofPrice);
  void SendOne();
  void Receive();
  void ReportPaidToGameManager();
  void EndHold();
  bool AtStandardPlace() const;

  const ShortcutData* shortcutValues = nullptr;
  tw::Animator* moveAnimator = nullptr;
  tw::Timeline* moveAnimatorClock = nullptr;
  tw::Animator* growAnimator = nullptr;
  tw::TextGraphic* text = nullptr;
  tw::Collider* touchCollider = nullptr;
  bool pressed = false;
  PayIn payIn;
  std::string id;
  std::int32_t paid = 0;
  std::int32_t price = 0;
  std::int32_t sentButNotRecieved = 0;
  tw::Vec3 stdLocalPosition{0, 0, 0};
  tw::Ref<tw::GameObject> stdParent;
  tw::Ref<tw::GameObject> inGameParent;
  tw::SpriteRenderer* complete = nullptr;
  tw::SpriteRenderer* number = nullptr;
};

}  // namespace tidewell
