// The mission panel's part in the screen flow: its states, its text, and the hand-back to the run.
#include "game/ui/ui_missions.h"

#include "engine/anim/animator.h"
#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/flow/game.h"
#include "game/progress/mission_manager.h"

namespace tidewell {

void UiMissions::ReadFields(const tw::Fields& f) { f.Read("countSeconds", countSeconds); }

void UiMissions::OnCreate() {
  if (tw::GameObject* t = gameObject().FindChild("Text")) text = t->GetComponent<tw::TextGraphic>();
  ShowText();
}

tw::Animator* UiMissions::PanelAnimator() const {
  tw::GameObject* parent = gameObject().Parent();
  return parent ? parent->GetComponent<tw::Animator>() : nullptr;
}

bool UiMissions::IsPlayingAnimation(std::string_view state) const {
  const tw::Animator* a = PanelAnimator();
  return a && a->CurrentState(0).IsName(state);
}

void UiMissions::Play(std::string_view state) {
  if (tw::Animator* a = PanelAnimator()) a->Play(state, 0, 0.0f);
}

void UiMissions::ShowText() {
  const MissionManager* mm = MissionManager::Instance();
  if (text && mm) text->SetText(mm->GetCurrentMissionText());
}

void UiMissions::ShowMissions() {
  ShowText();
  Play("ui_missions_enter");
  StartRoutine(HandBack());
}

tw::Routine UiMissions::HandBack() {
  co_await tw::RealSeconds{countSeconds};
  if (game) game->OnDoneCountingMission();
}

void UiMissions::InstantHideAndCache() {
  wasIdle = IsPlayingAnimation("ui_missions_idle");
  Play("ui_missions_hidden");
}

void UiMissions::InstantShowFromCache() {
  if (wasIdle) Play("ui_missions_enter");
}

void UiMissions::UpdateMission(bool evaluate) {
  if (evaluate)
    if (MissionManager* mm = MissionManager::Instance()) mm->EvaluateMission();
  ShowText();
  if (evaluate && game) game->OnDoneCountingMission();
}

}  // namespace tidewell
