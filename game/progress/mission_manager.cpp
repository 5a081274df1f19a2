// The mission service: owns the packs, takes the run reports while active, answers the queries.
#include "game/progress/mission_manager.h"

#include "engine/platform/analytics.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_pack_standard.h"
#include "game/progress/save_game_manager.h"

namespace tidewell {

// Creates the packs, indexes them by id and sends run reports and queries on to the current pack.
// Reports count only while the manager is active, whereas the saved progress is applied by
// whichever comes first: the start routine or a call that needs a pack. After a run the order is
// reports, then EvaluateMission, then CompleteMission, because each step works on what the one
// before it stored in the pack. Completion calls back into SendCompletion, which adds the
// profile's records and sends the analytics event.
MissionManager::MissionManager() {
  packs_.push_back(std::make_unique<MissionPackStandard>());
  for (const std::unique_ptr<MissionPack>& pack : packs_) {
    pack->SetCompletionListener(&MissionManager::SendCompletion);
    // The map holds plain pointers to objects owned by packs_; they stay valid if the vector
    // grows, because only the unique_ptrs move.
    packDic_.emplace(pack->Id(), pack.get());
  }
  // at() throws if no pack carries this id, so StandardPackId must stay equal to the id
  // MissionPackStandard passes to its base.
  currentPack_ = packDic_.at(std::string(StandardPackId));
}

MissionManager::~MissionManager() = default;

void MissionManager::OnServiceCreate() { active_ = false; }

void MissionManager::OnStart() { StartRoutine(StartUp()); }

tw::Routine MissionManager::StartUp() {
  LoadFromSaveOnce();
  co_await tw::EndOfFrame{};
  GameManager* profile = GameManager::Instance();
  if (profile) profile->LoadOnce();  // in case the profile's own first frame has not come yet
  // Without a profile the manager stays inactive and keeps dropping reports.
  active_ = profile && profile->ShowMissions();
}

void MissionManager::LoadFromSaveOnce() const {
  if (loaded_) return;
  // Set before the service is looked up, so the load is tried once even when there is no save
  // service.
  loaded_ = true;
  SaveGameManager* save = SaveGameManager::Instance();
  if (!save) return;  // no save service: the new pack's zeros stand
  packDic_.at(std::string(StandardPackId))
      ->SetFromSave(
          save->LoadOrDefaultDictionary<std::string, std::int32_t>(SaveGameManager::MissionStandardTag));
}

MissionPack& MissionManager::Current() const {
  LoadFromSaveOnce();
  return *currentPack_;
}

void MissionManager::Report(Mission::Parameter parameter, std::int32_t amount) {
  // Gates the reports alone; evaluation, completion and the queries of this class run whether or
  // not it is active.
  if (!active_) return;
  Current().HandleReport(parameter, amount);
}

void MissionManager::EvaluateMission() { Current().EvaluateMission(); }

bool MissionManager::CompleteMission() { return Current().CompleteMission(); }

bool MissionManager::CanCurrentMissionBeCompleted() const {
  return Current().IsCurrentMissionGoalSatisfied();
}

const std::string& MissionManager::GetCurrentMissionText() const {
  return Current().GetCurrentMission().Text();
}

std::int32_t MissionManager::GetCurrentMissionScore() const { return Current().GetScore(); }

std::int32_t MissionManager::GetCurrentMissionPreviousScore() const { return Current().GetPreviousScore(); }

std::int32_t MissionManager::GetCurrentMissionGoal() const { return Current().GetCurrentMissionGoal(); }

Mission::CompletionType MissionManager::GetCurrentMissionCompletionType() const {
  return Current().GetCurrentMission().Type();
}

Mission::Parameter MissionManager::GetCurrentMissionParameter() const {
  return Current().GetCurrentMission().Param();
}

std::int32_t MissionManager::GetCurrentMissionNumber() const { return Current().GetCurrentIndex() + 1; }

std::int32_t MissionManager::GetTotalMissions() const { return Current().GetCount(); }

bool MissionManager::IsMissionCompleted(const std::string& id) const {
  LoadFromSaveOnce();
  for (const std::unique_ptr<MissionPack>& pack : packs_) {
    if (pack->IsMissionCompeleted(id)) return true;
  }
  return false;
}

std::int32_t MissionManager::MissionsCompletedInPack(std::string_view packId) const {
  LoadFromSaveOnce();
  // The map's std::less<> lets find take the string_view directly, without building a string.
  const auto it = packDic_.find(packId);
  return it == packDic_.end() ? 0 : it->second->GetCurrentIndex();
}

MissionSaveRecord MissionManager::GetMissionPackStandardSave() const {
  LoadFromSaveOnce();
  return packDic_.find(StandardPackId)->second->CreateSave();
}

void MissionManager::FillMissionPackStandardSave(MissionSaveRecord& out) const {
  LoadFromSaveOnce();
  packDic_.find(StandardPackId)->second->FillSave(out);
}

void MissionManager::SendCompletion(const MissionPack& pack, std::int32_t index) {
  // A missing profile does not hold back the event: the pack and index are still sent, with zeros
  // for the profile's values.
  const GameManager* profile = GameManager::Instance();
  tw::AnalyticsParams params;
  params["pack"] = pack.Id();
  params["index"] = std::int64_t{index};
  params["best_level"] = std::int64_t{profile ? profile->HighScoreLevel() : 0};
  params["best_points"] = std::int64_t{profile ? profile->HighScorePoint() : 0};
  params["heroines_found"] = static_cast<std::int64_t>(profile ? profile->Heroines().size() : 0);
  tw::CurrentAnalytics().CustomEvent("mission_complete", params);
}

}  // namespace tidewell
