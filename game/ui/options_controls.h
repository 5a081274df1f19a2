// The controls inside the options screen: sound, the game-service sign-in, achievements.
#pragma once

#include "engine/core/component.h"

namespace tw {
class Toggle;
}

namespace tidewell {

/// A Button on its own object that opens the game service's achievements screen; phones only (the
/// object switches itself off elsewhere when created, as that screen exists only there).
class OptionsAchievementBtn : public tw::Component {
 public:
  void OnClick();
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

/// A Toggle on its own object showing whether the game service is signed in; phones only (the
/// object switches itself off elsewhere when created). The per-frame correction to the service's
/// state never signs in or out by itself: only a change that disagrees with the service does.
class OptionsGooglePlayToggle : public tw::Component {
 public:
  void OnValueChanged(bool value);
  void OnCreate() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Toggle* toggle = nullptr;
};

/// A Toggle on its own object: on while the sound plays. Its first frame shows the loaded mute
/// flag without counting as a change (else every start would save); each change by the player
/// mutes or unmutes and saves the whole file. Optional children "On" and "Off" are shown for the
/// two states.
class OptionsSoundToggle : public tw::Component {
 public:
  void OnValueChanged(bool value);
  bool IsOn() const;

  void OnCreate() override;
  void OnStart() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void ShowState(bool on);

  tw::Toggle* toggle = nullptr;
};

}  // namespace tidewell
