// An ordered list of missions worked through one at a time, with the progress of the current one.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/progress/mission.h"

namespace tidewell {

/// The saved progress of a pack: "score" (the current mission's score, 0 while failed on warp)
/// and "index" (the current mission's index).
using MissionSaveRecord = std::map<std::string, std::int32_t>;

/// Missions in a fixed order. The last entry closes the pack: the index grows by one per
/// completed mission up to the last entry and stays there, and the last entry is never completed.
class MissionPack {
 public:
  /// Called by `CompleteMission` before the index moves on, with the index of the completed
  /// mission (mission 1 gives 0).
  using CompletionListener = std::function<void(const MissionPack& pack, std::int32_t index)>;

  /// `missions` must not be empty (throws std::invalid_argument): the last one closes the pack.
  MissionPack(std::string id, std::vector<Mission> missions);
  virtual ~MissionPack() = default;

  /// Restores progress from a save record; a missing key keeps the new pack's value. A damaged
  /// index is clamped into the list and a negative score counts as 0.
  void SetFromSave(const MissionSaveRecord& save);
  /// The save record: "score" = `GetScore()`, "index" = the current index.
  MissionSaveRecord CreateSave() const;
  /// The same into `out`, keeping its entries' room (no allocation once it holds both keys).
  void FillSave(MissionSaveRecord& out) const;

  /// Remembers the latest amount of the current mission's parameter and the warp world;
  /// evaluates nothing.
  void HandleReport(Mission::Parameter parameter, std::int32_t amount);
  /// Counts the latest reported run into the current mission (once after each run).
  void EvaluateMission();
  /// Moves to the next mission when the current one is satisfied; false (and no change) otherwise.
  bool CompleteMission();

  /// The mission at `idx`, or the last entry when `idx` is past the end (or negative).
  const Mission& GetMission(std::int32_t idx) const;
  const Mission& GetCurrentMission() const { return GetMission(currentMissionIdx_); }
  std::int32_t GetCount() const { return static_cast<std::int32_t>(missions_.size()); }
  /// Index of the current mission = number of missions completed.
  std::int32_t GetCurrentIndex() const { return currentMissionIdx_; }
  /// The score before the latest evaluation (0 for single-run missions).
  std::int32_t GetPreviousScore() const { return currentMissionPreviousScore_; }
  /// The current mission's progress; 0 while it is failed on warp.
  std::int32_t GetScore() const;
  /// Times for RunsInRow, Amount otherwise.
  std::int32_t GetCurrentMissionGoal() const;
  /// Score at least the goal, not failed on warp, and not the closing entry.
  bool IsCurrentMissionGoalSatisfied() const;
  /// Whether the first mission with this id lies before the current one; false for an unknown id.
  bool IsMissionCompeleted(const std::string& id) const;

  const std::string& Id() const { return id_; }
  /// World the latest reported run warped to; 0 for none.
  std::int32_t WarpedToWorld() const { return warpedToWorld_; }
  /// Latest reported amount of the current mission's parameter.
  std::int32_t LatestScore() const { return latestScore_; }

  /// Receives each completion (the manager sends it on to analytics).
  void SetCompletionListener(CompletionListener listener) { onComplete_ = std::move(listener); }

 private:
  bool IsCurrentMissionFailedOnWarp() const;
  bool IsOnClosingEntry() const { return currentMissionIdx_ >= GetCount() - 1; }

  std::string id_;
  std::vector<Mission> missions_;
  std::int32_t currentMissionIdx_ = 0;
  std::int32_t currentMissionPreviousScore_ = 0;
  std::int32_t currentMissionScore_ = 0;
  std::int32_t warpedToWorld_ = 0;
  std::int32_t latestScore_ = 0;
  CompletionListener onComplete_;
};

}  // namespace tidewell
