// Sound, sign-in and achievements in the options screen.
#include "game/ui/options_controls.h"

#include "engine/core/game_object.h"
#include "engine/platform/device_platform.h"
#include "engine/ui/selectable.h"
#include "game/audio/sound_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/services/game_service_manager.h"
#include "game/ui/ui_bind.h"

namespace tidewell {

// Connects the controls of the options screen to the services behind them. The achievements button
// and the sign-in toggle work through GameServiceManager and switch their objects off when not on
// a phone. The sound toggle sets the mute state, swaps its "On" and "Off" children and saves the
// game.
void OptionsAchievementBtn::OnCreate() {
  BindClick(*this, "", [this] { OnClick(); });
  // The achievements screen exists only on phones; elsewhere the button would do nothing.
  if (!tw::IsPhonePlatform(tw::CurrentDevicePlatform())) gameObject().SetActive(false);
}

void OptionsAchievementBtn::OnClick() {
  if (GameServiceManager* gs = GameServiceManager::Instance()) gs->ShowAchievements();
}

void OptionsGooglePlayToggle::OnCreate() {
  toggle = BindToggle(*this, "", [this](bool v) { OnValueChanged(v); });
  if (!tw::IsPhonePlatform(tw::CurrentDevicePlatform())) gameObject().SetActive(false);
}

void OptionsGooglePlayToggle::OnUpdate() {
  const GameServiceManager* gs = GameServiceManager::Instance();
  const bool signedIn = gs && gs->IsSignedIn();
  // The toggle follows the service's real state every frame, so a sign-in that does not succeed
  // turns it off again.
  if (toggle && toggle->IsOn() != signedIn) toggle->SetIsOn(signedIn);
}

void OptionsGooglePlayToggle::OnValueChanged(bool value) {
  GameServiceManager* gs = GameServiceManager::Instance();
  if (!gs) return;
  // Acts only when the toggle and the service disagree, so a value set from OnUpdate starts no
  // second sign-in or sign-out.
  if (value && !gs->IsSignedIn())
    gs->SignIn();
  else if (!value && gs->IsSignedIn())
    gs->SignOut();
}

void OptionsSoundToggle::OnCreate() {
  toggle = BindToggle(*this, "", [this](bool v) { OnValueChanged(v); });
}

void OptionsSoundToggle::OnStart() {
  SoundManager* sm = SoundManager::Instance();
  // Loaded first, so that Muted gives the stored choice.
  if (sm) sm->LoadOnce();
  // Without a SoundManager the toggle shows on.
  const bool on = !(sm && sm->Muted());
  // Set without notifying, so showing the starting state does not run OnValueChanged and its save;
  // ShowState is therefore called directly.
  if (toggle) toggle->SetIsOnWithoutNotify(on);
  ShowState(on);
}

bool OptionsSoundToggle::IsOn() const { return toggle && toggle->IsOn(); }

void OptionsSoundToggle::ShowState(bool on) {
  if (tw::GameObject* g = gameObject().FindChild("On")) g->SetActive(on);
  if (tw::GameObject* g = gameObject().FindChild("Off")) g->SetActive(!on);
}

void OptionsSoundToggle::OnValueChanged(bool value) {
  // The one call into the sound service: on unmutes (listener volume 1), off mutes it.
  if (SoundManager* sm = SoundManager::Instance()) sm->SetMuted(!value);
  ShowState(value);
  if (SaveGameManager* save = SaveGameManager::Instance()) save->FullSave();
}

}  // namespace tidewell
