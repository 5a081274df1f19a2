// The options screen and the main screen's button that opens it.
//
// Scene contract (content/Prefabs/UI/Options.json, placed at "Main/OptionsAnimator"): Options on
// the root, which starts inactive; "Panel/Close" is a Button and the dimmed backdrop "Dim" a
// Button too, both closing the screen; "Panel/Sound" holds OptionsSoundToggle, "Panel/GooglePlay"
// OptionsGooglePlayToggle and "Panel/Achievements" OptionsAchievementBtn. The canvas's states
// "ui_options_enter" and "ui_options_exit" animate the panel in and out; the exit clip switches
// the object off at its end.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

class UiController;

class Options : public tw::Component {
 public:
  /// Opens the screen when the screen flow allows menus now (the pre-game, not in the shop);
  /// otherwise nothing happens. Returns whether it opened.
  bool Show();
  /// Switches the screen off at once.
  void Hide();
  /// The close button: the screen flow plays the exit, which ends with the screen switched off.
  void Close();
  bool Shown() const;

  /// Fields: "ui" (the object holding the UiController).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  UiController* ui = nullptr;
};

/// The options button of the main screen (a Button on its own object).
class MainOptionsBtn : public tw::Component {
 public:
  void OnClick();

  /// Fields: "options" (the object holding Options).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  Options* options = nullptr;
};

}  // namespace tidewell
