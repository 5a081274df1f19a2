// The mission service: owns the packs, takes the run reports while active, answers the queries.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/service.h"
#include "game/progress/mission_pack.h"
#include "game/progress/mission_report_target.h"

namespace tidewell {

/// Single instance, kept across scene loads. On its first frame it loads the standard pack's
/// progress from the save file and, at the end of that frame, takes `Active` from the profile
/// (missions shown once the best level record is above 5).
///
/// The packs exist from creation and the saved progress is applied the first time anything
/// needs it (the start routine, or an earlier query such as a save), so a save made before the
/// manager's first frame never writes a blank record over the player's progress.
class MissionManager final : public tw::Service<MissionManager>, public MissionReportTarget {
 public:
  /// Id of the standard pack.
  static constexpr std::string_view StandardPackId = "Standard";

  MissionManager();
  ~MissionManager() override;

  /// Passes the report to the current pack while `Active`; drops it otherwise.
  void Report(Mission::Parameter parameter, std::int32_t amount) override;

  /// Counts the reported run into the current mission (the mission panel, after each run).
  void EvaluateMission();
  /// Completes the current mission if it is satisfied; reports "mission_complete" to analytics.
  bool CompleteMission();
  /// Whether `CompleteMission` would succeed now.
  bool CanCurrentMissionBeCompleted() const;

  /// Rich text of the current mission.
  const std::string& GetCurrentMissionText() const;
  /// Progress of the current mission; 0 while it is failed on warp.
  std::int32_t GetCurrentMissionScore() const;
  /// Progress before the latest evaluation (the panel counts up from it).
  std::int32_t GetCurrentMissionPreviousScore() const;
  /// Runs in a row for RunsInRow missions, the amount otherwise.
  std::int32_t GetCurrentMissionGoal() const;
  Mission::CompletionType GetCurrentMissionCompletionType() const;
  Mission::Parameter GetCurrentMissionParameter() const;
  /// Current index + 1 (1 for the first mission, 101 on the closing entry).
  std::int32_t GetCurrentMissionNumber() const;
  /// Entries of the current pack, closing entry included (101).
  std::int32_t GetTotalMissions() const;

  /// Whether any pack has completed the mission with this id ("warp_eggs", "heroine_eggs").
  bool IsMissionCompleted(const std::string& id) const;
  /// Missions completed in the pack; 0 for an unknown pack id.
  std::int32_t MissionsCompletedInPack(std::string_view packId) const;
  /// The standard pack's save record ("score", "index") for the save file.
  MissionSaveRecord GetMissionPackStandardSave() const;
  /// The same into `out` (see MissionPack::FillSave).
  void FillMissionPackStandardSave(MissionSaveRecord& out) const;

  /// Whether reports are taken. False from creation until the end of the first frame.
  bool Active() const { return active_; }
  void SetActive(bool active) { active_ = active; }

  /// Whether the saved progress has been applied to the packs.
  bool IsLoaded() const { return loaded_; }

  void OnStart() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 protected:
  void OnServiceCreate() override;

 private:
  tw::Routine StartUp();
  // Applies the saved progress once; later calls do nothing.
  void LoadFromSaveOnce() const;
  MissionPack& Current() const;
  static void SendCompletion(const MissionPack& pack, std::int32_t index);

  std::vector<std::unique_ptr<MissionPack>> packs_;
  std::map<std::string, MissionPack*, std::less<>> packDic_;
  MissionPack* currentPack_ = nullptr;
  bool active_ = false;
  // The save is read on first need, which may be a const query.
  mutable bool loaded_ = false;
};

}  // namespace tidewell
