// Progress rules of a mission pack: reports, evaluation after a run, completion and the save record.
#include "game/progress/mission_pack.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tidewell {
namespace {

// Progress sums over many runs; a damaged save must not push them into overflow.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  // Added in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 25 gives 2147483672,
  // which is then clamped back to 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

MissionPack::MissionPack(std::string id, std::vector<Mission> missions)
    : id_(std::move(id)), missions_(std::move(missions)) {
  // Tests the member, since the parameter has been moved from. GetMission relies on this check: it
  // calls back() for an index out of range, which is undefined on an empty vector.
  if (missions_.empty()) {
    throw std::invalid_argument("mission pack '" + id_ + "' has no missions");
  }
}

void MissionPack::SetFromSave(const MissionSaveRecord& save) {
  if (auto it = save.find("score"); it != save.end()) {
    currentMissionScore_ = std::max<std::int32_t>(it->second, 0);
  }
  if (auto it = save.find("index"); it != save.end()) {
    // With 101 entries a saved 250 becomes 100, the closing entry. The index must be restored
    // before the mission type is read below, as GetCurrentMission goes by it.
    currentMissionIdx_ = std::clamp<std::int32_t>(it->second, 0, GetCount() - 1);
  }
  // A series or a sum carries over between sessions; the panel counts up from it.
  const Mission::CompletionType type = GetCurrentMission().Type();
  if (type == Mission::CompletionType::MultipleRuns || type == Mission::CompletionType::RunsInRow) {
    currentMissionPreviousScore_ = currentMissionScore_;
  }
}

MissionSaveRecord MissionPack::CreateSave() const {
  MissionSaveRecord save;
  FillSave(save);
  return save;
}

void MissionPack::FillSave(MissionSaveRecord& out) const {
  out["score"] = GetScore();
  out["index"] = currentMissionIdx_;
}

void MissionPack::HandleReport(Mission::Parameter parameter, std::int32_t amount) {
  // Matched against the mission that is current now, so a run must be reported before
  // CompleteMission moves on. A repeated report replaces the earlier amount.
  if (parameter == GetCurrentMission().Param()) latestScore_ = amount;
  if (parameter == Mission::Parameter::WarpUsed) warpedToWorld_ = amount;
}

void MissionPack::EvaluateMission() {
  const Mission& mission = GetCurrentMission();
  currentMissionPreviousScore_ = currentMissionScore_;
  switch (mission.Type()) {
    case Mission::CompletionType::SingleRun:
      // Replaces rather than keeps the best: a run of 60 followed by one of 40 leaves 40.
      currentMissionScore_ = latestScore_;
      currentMissionPreviousScore_ = 0;
      break;
    case Mission::CompletionType::MultipleRuns:
      currentMissionScore_ = SaturatingAdd(currentMissionScore_, latestScore_);
      break;
    case Mission::CompletionType::RunsInRow:
      // The score counts runs here, not amounts. With amount 100, runs of 120, 130 and 90 give 1,
      // 2 and 0.
      currentMissionScore_ = latestScore_ < mission.Amount() ? 0 : SaturatingAdd(currentMissionScore_, 1);
      break;
  }
  // Clears the stored score for good, so a series starts again after the next valid run; GetScore
  // alone would only hide it while the warp lasts.
  if (IsCurrentMissionFailedOnWarp() && currentMissionScore_ >= 1) currentMissionScore_ = 0;
}

bool MissionPack::CompleteMission() {
  if (!IsCurrentMissionGoalSatisfied()) return false;
  // Called while index and score still describe the completed mission.
  if (onComplete_) onComplete_(*this, currentMissionIdx_);
  // Otherwise the old mission's amount, say 50 points, could be evaluated as progress for a next
  // mission that counts something else.
  latestScore_ = 0;
  currentMissionIdx_ += 1;
  currentMissionPreviousScore_ = 0;
  currentMissionScore_ = 0;
  return true;
}

const Mission& MissionPack::GetMission(std::int32_t idx) const {
  if (idx < 0 || idx >= GetCount()) return missions_.back();
  return missions_[static_cast<std::size_t>(idx)];
}

std::int32_t MissionPack::GetScore() const {
  return IsCurrentMissionFailedOnWarp() ? 0 : currentMissionScore_;
}

std::int32_t MissionPack::GetCurrentMissionGoal() const {
  const Mission& mission = GetCurrentMission();
  return mission.Type() == Mission::CompletionType::RunsInRow ? mission.Times() : mission.Amount();
}

bool MissionPack::IsCurrentMissionGoalSatisfied() const {
  // The closing entry is never completed, whatever a damaged save claims for it.
  if (IsOnClosingEntry()) return false;
  // The warp is tested again because a new run's warp may be reported before EvaluateMission has
  // cleared the older score.
  return currentMissionScore_ >= GetCurrentMissionGoal() && !IsCurrentMissionFailedOnWarp();
}

bool MissionPack::IsMissionCompeleted(const std::string& id) const {
  for (std::size_t i = 0; i < missions_.size(); ++i) {
    // Strictly before the current index: at index 1 the entry at 0 is completed and the entry at 1
    // is not.
    if (missions_[i].Id() == id) return static_cast<std::int32_t>(i) < currentMissionIdx_;
  }
  return false;
}

bool MissionPack::IsCurrentMissionFailedOnWarp() const {
  // The limit itself is allowed: with a limit of 2, a warp to world 2 passes and one to world 3
  // fails.
  return GetCurrentMission().MaxWorldToWarpTo() < warpedToWorld_;
}

}  // namespace tidewell
