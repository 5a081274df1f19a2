// The essence balance on screen: where every essence flight lands and is booked into the profile.
#pragma once

#include "engine/core/component.h"

namespace tw {
class Animator;
class TextGraphic;
}  // namespace tw

namespace tidewell {

/// Shows `GameManager.Essence` as a plain number in the text on its own object. A landing flight
/// adds one (and plays "ui_essence_counter_tick" on the object's animator); a payment flight takes
/// one away when it leaves. The text is written only when the number changes.
class IngamePickups : public tw::Component {
 public:
  /// One essence into the profile, the text refreshed, the tick played.
  void AddToCount();
  /// One essence out of the profile, the text refreshed.
  void WithDrawFromCount();
  /// The text becomes the profile's balance less what is held back (nothing without a profile).
  void UpdateCounter();
  /// `amount` essence already booked into the profile whose flights are still on their way: the
  /// number shown stays below the balance by what has not landed yet.
  void HoldBack(int amount) { heldBack += amount > 0 ? amount : 0; }
  /// One held-back essence has landed: shown now, with the tick.
  void RevealOne();
  /// The number shown now.
  int Shown() const { return shown; }

  void OnCreate() override;
  /// Follows changes made outside the flights too (a loaded profile, a test); costs a comparison.
  void OnUpdate() override { UpdateCounter(); }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::TextGraphic* text = nullptr;
  tw::Animator* animator = nullptr;
  int shown = -1;
  int heldBack = 0;
};

}  // namespace tidewell
