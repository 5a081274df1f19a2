// The mission panel: the current mission's text, number and progress bar; after each run it counts
// the run into the mission and ends in a completion (with its payout), a failure, or a stand.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace tw {
class Animator;
class RectTransform;
class TextGraphic;
}  // namespace tw

namespace tidewell {

class Game;

/// On "MissionsAnimator/Missions" under the main panel. The panel's animator is on its parent
/// ("MissionsAnimator"), whose clips move the panel; their events call StartCompleteEssence (in
/// "ui_missions_complete"), DoFailZeroing and, at the end, OnFailEnded (in "ui_missions_fail").
/// Parts found when created: "Content/Description", "Content/Bar/Progress",
/// "Content/Bar/Mask/Progress", "Content/Back/Mission/MissionNumber", "Content/Bar/Mask" (its width
/// shows the progress) and "Content/Back" (the centre of the payout burst).
///
/// Every pass started by ShowMissions ends in exactly one finish, which posts achievements, saves
/// and hands back to the run controller (Game::OnDoneCountingMission).
class UiMissions : public tw::Component {
 public:
  static constexpr std::string_view IdleState = "ui_missions_idle";
  static constexpr std::string_view EnterState = "ui_missions_enter";
  static constexpr std::string_view HiddenState = "ui_missions_hidden";
  static constexpr std::string_view CompleteState = "ui_missions_complete";
  static constexpr std::string_view FailState = "ui_missions_fail";
  static constexpr float BarWidth = 500;        ///< canvas units at full progress
  static constexpr float BarHeight = 100;       ///< canvas units
  static constexpr float SoundSpacing = 0.05f;  ///< seconds of real time between progress sounds

  /// After a run: activates the mission manager, slides the panel in and counts after 0.5 s.
  void ShowMissions();
  /// Shows the current mission; with `evaluate`, first counts the reported run into it and plays
  /// the count, ending in a finish.
  void UpdateMission(bool evaluate);
  void PlayAnimation(std::string_view state);
  /// Whether the panel is in "ui_missions_hidden".
  bool IsPlayingAnimation() const { return InState(HiddenState); }
  /// Whether the panel's animator is in `state` (layer 0).
  bool InState(std::string_view state) const;
  /// The options screen opens: remembers whether the panel was at rest, and hides it.
  void InstantHideAndCache();
  /// The options screen closes: slides the panel back in if it was at rest.
  void InstantShowFromCache();

  // Animation events.
  void StartCompleteEssence();
  void DoFailZeroing();
  void OnFailEnded();

  /// The run controller handed back to; the screen flow sets it when created.
  void SetGame(Game* g) { game = g; }

  /// The value the bar shows now.
  std::int32_t CurrentScore() const { return currentScore; }
  /// Seconds of the latest count up.
  float LastCountSeconds() const { return lastCountSeconds; }
  /// Finishes so far (tests: one per pass).
  int Finishes() const { return finishes; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  tw::Routine UpdateAfterEnter();
  tw::Routine AfterCount(std::int32_t end, std::int32_t goal, int type);
  tw::Routine AfterPayout(float secondsUntilLanded);
  void CountUp(std::int32_t end, std::int32_t goal, int type);
  void ReportProgress(std::int32_t score, std::int32_t goal);
  void SetScore(std::int32_t score, std::int32_t goal);
  void SetEndScore();
  tw::Vec2 BurstSpread() const;
  void SetProgressText(std::string_view text);
  void DoneCountingMission();

  Game* game = nullptr;
  tw::Animator* animator = nullptr;  // on the parent, "MissionsAnimator"
  tw::TextGraphic* description = nullptr;
  tw::TextGraphic* progressLight = nullptr;
  tw::TextGraphic* progressDark = nullptr;
  tw::TextGraphic* missionNr = nullptr;
  tw::RectTransform* bar = nullptr;
  std::int32_t currentScore = 0;
  std::int32_t previousProgressScore = 0;
  tw::GameObject* back = nullptr;
  double lastProgressSfxPlayTime = 0;  ///< unscaled real time
  bool instantHideCache = false;

  bool passOpen = false;  // a pass started by UpdateMission(true) has not finished yet
  int finishes = 0;
  float lastCountSeconds = 0;
  tw::Tween countTween;
};

}  // namespace tidewell
