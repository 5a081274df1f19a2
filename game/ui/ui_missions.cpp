// The mission panel's pass after a run: evaluate, count up, then complete, fail or stand, and finish.
#include "game/ui/ui_missions.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation_events.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/rewards/essence_tweener.h"
#include "game/services/game_service_manager.h"

namespace tidewell {

namespace {

// Takes the mission panel through one pass after a run: evaluate the mission, count the score up,
// then let the outcome pick an animation. ShowMissions waits for the entry and calls
// UpdateMission, which starts CountUp or finishes directly; AfterCount then plays the complete or
// fail clip, whose events call back into this class. The ways through a pass meet in
// DoneCountingMission, which saves and returns control to the game. passOpen is set by an
// evaluating update and cleared there, so each pass reports one finish. The clock read here
// ignores the game's time scale and spaces the counting sound.
double RealNow() { return tw::Runtime::Current().Time().unscaledTime; }

}  // namespace

void UiMissions::OnCreate() {
  tw::GameObject& self = gameObject();
  description = self.FindChildComponent<tw::TextGraphic>("Content/Description");
  progressLight = self.FindChildComponent<tw::TextGraphic>("Content/Bar/Progress");
  progressDark = self.FindChildComponent<tw::TextGraphic>("Content/Bar/Mask/Progress");
  missionNr = self.FindChildComponent<tw::TextGraphic>("Content/Back/Mission/MissionNumber");
  bar = self.FindChildComponent<tw::RectTransform>("Content/Bar/Mask");
  back = self.FindChild("Content/Back");
  // The animator is expected on the parent; the panel's own is the fallback.
  if (tw::GameObject* parent = self.Parent()) animator = parent->GetComponent<tw::Animator>();
  if (!animator) animator = self.GetComponent<tw::Animator>();
  lastProgressSfxPlayTime = 0;
  if (animator) {
    // The events sit on the animator's object, which may outlive this panel. Passing this as the
    // owner lets OnDestroy remove the callbacks that capture it.
    tw::AnimationEvents& events = tw::AnimationEvents::On(animator->gameObject());
    events.Add(
        "StartCompleteEssence", [this](std::string_view) { StartCompleteEssence(); }, this);
    events.Add(
        "DoFailZeroing", [this](std::string_view) { DoFailZeroing(); }, this);
    events.Add(
        "OnFailEnded", [this](std::string_view) { OnFailEnded(); }, this);
  }
}

void UiMissions::OnDestroy() {
  countTween.Kill();
  if (animator && !animator->IsDestroying())
    if (auto* events = animator->gameObject().GetComponent<tw::AnimationEvents>()) events->RemoveAll(this);
}

// Fills in the texts and the bar without evaluating or opening a pass.
void UiMissions::OnStart() { UpdateMission(false); }

void UiMissions::ShowMissions() {
  if (MissionManager* missions = MissionManager::Instance()) missions->SetActive(true);
  PlayAnimation(EnterState);
  StartRoutine(UpdateAfterEnter());
}

tw::Routine UiMissions::UpdateAfterEnter() {
  // Gives the entry animation half a second before the numbers move.
  co_await tw::Seconds{0.5f};
  UpdateMission(true);
}

// With evaluate false it only draws the mission at its previous score; with true it also opens a
// pass, and each path from there must lead to DoneCountingMission or the run controller keeps
// waiting.
void UiMissions::UpdateMission(bool evaluate) {
  MissionManager* missions = MissionManager::Instance();
  if (!missions) {
    // Nothing to count: hand back at once so the run controller never waits.
    if (evaluate) {
      passOpen = true;
      DoneCountingMission();
    }
    return;
  }
  if (evaluate) {
    passOpen = true;
    missions->EvaluateMission();
  }
  // Read after the evaluation, so that type, text and scores belong to its result.
  const int type = static_cast<int>(missions->GetCurrentMissionCompletionType());
  if (description) description->SetText(missions->GetCurrentMissionText());
  const std::int32_t total = missions->GetTotalMissions();
  const std::int32_t number = missions->GetCurrentMissionNumber();
  if (missionNr)
    missionNr->SetText("MISSSION " + std::to_string(std::min(number, total - 1)) + "/" +
                       std::to_string(total - 1));

  // A number equal to the total means that no mission is left. The label above is capped for that
  // case: with a total of 31, number 31 reads 30/30.
  if (number < total) {
    const std::int32_t goal = missions->GetCurrentMissionGoal();
    // Capped so the count stops at the goal: a score of 12 against a goal of 10 counts to 10.
    const std::int32_t end = std::min(missions->GetCurrentMissionScore(), goal);
    currentScore = missions->GetCurrentMissionPreviousScore();
    SetScore(currentScore, goal);
    if (!evaluate) return;
    // From 3 to 5 counts up. From 3 to 0 fails a runs-in-row mission, while other types, and an
    // unchanged score, finish without a clip.
    if (currentScore < end) {
      CountUp(end, goal, type);
    } else if (type == static_cast<int>(Mission::CompletionType::RunsInRow) && end < currentScore) {
      PlayAnimation(FailState);  // the series was lost
    } else {
      DoneCountingMission();
    }
  } else {
    SetEndScore();
    if (evaluate) DoneCountingMission();
  }
}

void UiMissions::CountUp(std::int32_t end, std::int32_t goal, int type) {
  // Computed in floating point: a step of one takes no time, eleven steps or more 0.4 s.
  const float steps = static_cast<float>(end - currentScore - 1);
  // From 3 to 9 there are 5 steps, which take 0.2 s. The caller guarantees a higher end, so steps
  // is never negative.
  const float duration = std::min(1.0f, steps / 10.0f) * 0.4f;
  lastCountSeconds = duration;
  previousProgressScore = currentScore;
  // An earlier count must stop, or two tweens would write the same score.
  countTween.Kill();
  countTween = tw::Tween::To([this] { return currentScore; },
                             [this, goal](std::int32_t v) {
                               currentScore = v;
                               ReportProgress(currentScore, goal);
                             },
                             end, duration)
                   .SetLink(&gameObject());
  // Started after countTween is assigned, because the routine waits for that tween to end.
  StartRoutine(AfterCount(end, goal, type));
}

tw::Routine UiMissions::AfterCount(std::int32_t end, std::int32_t goal, int type) {
  co_await tw::Until{[this] { return !countTween.IsActive(); }};
  co_await tw::Seconds{0.3f};
  // With a goal of 10, an end of 10 completes. An end of 7 fails a single-run mission, but
  // finishes quietly for the other types, whose progress may go on in a later run.
  if (end >= goal)
    PlayAnimation(CompleteState);
  else if (type != static_cast<int>(Mission::CompletionType::SingleRun))
    DoneCountingMission();
  else
    PlayAnimation(FailState);  // a single-run mission ended below its goal
}

void UiMissions::ReportProgress(std::int32_t score, std::int32_t goal) {
  // Values not above the starting score change nothing on screen, so they make no sound either.
  if (score <= previousProgressScore) return;
  const double now = RealNow();
  if (now - lastProgressSfxPlayTime > SoundSpacing) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundEffect("ui_missions_progress");
    lastProgressSfxPlayTime = now;
  }
  SetScore(score, goal);
}

void UiMissions::SetScore(std::int32_t score, std::int32_t goal) {
  const std::int32_t a = std::min(score, goal);
  SetProgressText(std::to_string(a) + "/" + std::to_string(goal));
  // A goal of zero or less fills the bar instead of dividing by it. A score of 3 out of 12 gives a
  // quarter of BarWidth.
  const float fraction = goal > 0 ? static_cast<float>(a) / static_cast<float>(goal) : 1.0f;
  if (bar) bar->SetSize({fraction * BarWidth, BarHeight});
}

void UiMissions::SetEndScore() {
  SetProgressText("100%");
  if (bar) bar->SetSize({BarWidth, BarHeight});
}

// One text lies inside the bar's mask and one outside, so both must carry the same words to read
// as one line across the bar's edge.
void UiMissions::SetProgressText(std::string_view text) {
  if (progressLight) progressLight->SetText(text);
  if (progressDark) progressDark->SetText(text);
}

void UiMissions::DoFailZeroing() {
  const MissionManager* missions = MissionManager::Instance();
  currentScore = 0;
  // Without a manager the goal is 1, which shows 0/1 and an empty bar; a goal of 0 would fill it.
  SetScore(0, missions ? missions->GetCurrentMissionGoal() : 1);
}

void UiMissions::OnFailEnded() { DoneCountingMission(); }

void UiMissions::StartCompleteEssence() {
  MissionManager* missions = MissionManager::Instance();
  if (!missions || !missions->CanCurrentMissionBeCompleted()) {
    // The pass still has to end here, or the run controller would wait for a payout that does not
    // come.
    DoneCountingMission();
    return;
  }
  // The reward is booked with the completion, in one save: a game killed while the essence is
  // still flying has lost none of it. The flights only bring the counter up to the balance.
  GameManager* profile = GameManager::Instance();
  const int reward = profile ? profile->EssencePrMission() : 0;
  EssenceTweener* tweener = EssenceTweener::Instance();
  if (profile) profile->AddToEssence(reward);
  float landed = 0;
  if (tweener) {
    // The balance already holds the reward, so the counter is held back by the same amount for the
    // flights to make up.
    tweener->HoldBackCounter(reward);
    tw::GameObject& centre = back ? *back : gameObject();
    const tw::Vec2 c = EssenceTweener::ScreenPointOf(centre);
    const tw::Vec2 spread = BurstSpread();
    // The third argument grows by 0.02 for each essence, from 0 for the first to 0.48 for the
    // 25th. landed keeps the value returned for the last one; with no reward or no tweener it
    // stays 0 and the wait is skipped.
    for (int i = 0; i < reward; ++i) {
      const tw::Vec2 p =
          c + tw::Vec2{tw::Random::Range(-spread.x, spread.x), tw::Random::Range(-spread.y, spread.y)};
      landed = tweener->DualTweenFromUiMission(p, c, 0.02f * static_cast<float>(i), true);
    }
  }
  missions->CompleteMission();
  if (SaveGameManager* save = SaveGameManager::Instance()) (void)save->FullSave();
  StartRoutine(AfterPayout(landed));
}

tw::Vec2 UiMissions::BurstSpread() const {
  // The burst fills the panel's back: its half size, in screen pixels.
  const tw::RectTransform* rect = back ? back->GetComponent<tw::RectTransform>() : nullptr;
  const tw::Canvas* canvas = nullptr;
  // Climbs from the panel to the nearest canvas above it, whose scale turns layout units into
  // pixels.
  for (const tw::GameObject* g = &gameObject(); g && !canvas; g = g->Parent())
    canvas = g->GetComponent<tw::Canvas>();
  const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 0.5f;
  const tw::Vec2 size = rect ? rect->Size() : tw::Vec2{880, 260};
  // These are distances to either side of the centre. The fallbacks of 880 by 260 at scale 0.5
  // give 198 and 32.5.
  return {0.45f * size.x * scale, 0.25f * size.y * scale};
}

tw::Routine UiMissions::AfterPayout(float secondsUntilLanded) {
  co_await tw::Seconds{secondsUntilLanded};
  PlayAnimation(EnterState);
  currentScore = 0;
  // Redraws without evaluating, so the pass opened earlier stays open until the finish below.
  UpdateMission(false);
  co_await tw::Seconds{0.4f};
  DoneCountingMission();
}

void UiMissions::DoneCountingMission() {
  if (!passOpen) return;  // one finish per pass, whatever the clips call
  // Closed before the calls below, so a finish requested from within them is ignored.
  passOpen = false;
  ++finishes;
  if (GameServiceManager* services = GameServiceManager::Instance()) services->PostAchievements();
  // Saved before the game moves on; a failed save does not hold up the finish.
  if (SaveGameManager* save = SaveGameManager::Instance()) (void)save->FullSave();
  if (game) game->OnDoneCountingMission();
}

void UiMissions::PlayAnimation(std::string_view state) {
  if (animator) animator->Play(state, 0, 0);
}

bool UiMissions::InState(std::string_view state) const {
  return animator && animator->CurrentState(0).IsName(state);
}

void UiMissions::InstantHideAndCache() {
  // Must be read before the hidden state is played, which would replace it. A panel caught in any
  // other state is not brought back.
  instantHideCache = animator && animator->CurrentState(0).IsName(IdleState);
  PlayAnimation(HiddenState);
}

void UiMissions::InstantShowFromCache() {
  if (instantHideCache) PlayAnimation(EnterState);
}

}  // namespace tidewell
