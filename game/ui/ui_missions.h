// The mission panel of the main screen, as the screen flow drives it.
//
// Scene contract (content/Prefabs/UI/MissionPanel.json, placed at "Main/MissionsAnimator" of the
// canvas): the object "MissionsAnimator" holds the Animator with the states "ui_missions_idle"
// (shown, at rest), "ui_missions_hidden" (off screen) and "ui_missions_enter" (sliding in); its
// child "Missions" holds this component. The panel shows the current mission's text.
//
// What the panel does today: ShowMissions slides it in, shows the current mission and, after
// `countSeconds` of real time, hands back to the run controller (Game.OnDoneCountingMission) as
// the counting panel does when its count and pay-out are over. UpdateMission evaluates the current
// mission and hands back at once.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace tw {
class Animator;
class TextGraphic;
}  // namespace tw

namespace tidewell {

class Game;

class UiMissions : public tw::Component {
 public:
  /// After a run (best level above 5): the panel enters, counts, and hands back to the run controller.
  void ShowMissions();
  /// Whether the panel's animator is in `state`.
  bool IsPlayingAnimation(std::string_view state) const;
  /// Plays `state` of the panel's animator from its start.
  void Play(std::string_view state);
  /// Options open: remembers whether the panel was at rest in "ui_missions_idle" and jumps to
  /// "ui_missions_hidden".
  void InstantHideAndCache();
  /// Options closed: enters again when it was at rest when they opened.
  void InstantShowFromCache();
  /// Shows the current mission; with `evaluate` counts the latest reports into it first and then
  /// hands back to the run controller.
  void UpdateMission(bool evaluate);

  /// The run controller handed back to (the screen flow sets it when created).
  void SetGame(Game* g) { game = g; }

  /// Fields: "countSeconds" (real seconds).
  void ReadFields(const tw::Fields& fields) override;
  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Animator* PanelAnimator() const;
  void ShowText();
  tw::Routine HandBack();

  Game* game = nullptr;
  tw::TextGraphic* text = nullptr;
  float countSeconds = 1.0f;
  bool wasIdle = false;
};

}  // namespace tidewell
