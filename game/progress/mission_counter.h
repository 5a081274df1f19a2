// Counts a run for the missions while it is played, and makes the game-over reports.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/progress/break_state_counter.h"
#include "game/progress/mission_report_target.h"

namespace tidewell {

/// The level-to-world numbering the counter needs. The game uses the world service; tests can
/// pass their own.
class MissionWorldNumbers {
 public:
  virtual ~MissionWorldNumbers() = default;
  /// Number of worlds (5).
  virtual int GetNumberOfWorlds() const = 0;
  /// World of a level without new game plus (1 to 5).
  virtual int GetWorldNumber(int level) const = 0;
  /// World of a level counted across loops (world number + 5 per new-game-plus count).
  virtual int GetWorldNumberWithNewGamePlus(int level, int newGamePlus) const = 0;
};

/// The numbering of the running game's world service (`WorldManager::Instance`).
const MissionWorldNumbers& WorldManagerNumbers();

/// What the run controller knows of a run when it ends.
struct MissionRunEnd {
  std::int32_t points = 0;         ///< the run's points
  std::int32_t level = 0;          ///< the run's last level (CurrentLevel)
  std::int32_t newGamePlus = 0;    ///< surfaces reached in the run
  std::int32_t warpedToWorld = 0;  ///< world reached through a shortcut; 0 when none was taken
};

/// The run's counts for the missions. Owned by the run controller, reset at the start of every
/// run, read at game over; nothing of it is saved. Counting does not allocate.
class MissionCounter {
 public:
  /// Uses the world service's numbering.
  MissionCounter();
  /// Uses `worlds`, which must outlive the counter.
  explicit MissionCounter(const MissionWorldNumbers& worlds);

  /// Clears every count (at the start of every run).
  void Reset();
  /// One essence pickup touched at `level` in loop `newgameplus`.
  void AddEssenceCollected(int level, int newgameplus);
  /// One line broken; `level` is the level of the line broken (before the break raised it).
  void AddBreakResult(Line::BreakState state, int level);

  /// The counter of `world` (1 to the number of worlds); an empty counter for any other world.
  BreakStateCounter GetBreakStateCounterForWorld(int world) const;
  /// The whole run's counter.
  const BreakStateCounter& GetTotalBreakStateCounter() const { return breakCounters_[0]; }

  /// The 41 game-over reports, in their fixed order, to `target` (the mission manager).
  void ReportGameOver(MissionReportTarget& target, const MissionRunEnd& run) const;

  /// Essence pickups of the run.
  std::int32_t TotalEssenceCollected() const { return totalEssenceCollected_; }
  /// Essence pickups per world (world 1 is counted but never reported).
  std::int32_t EssenceCollectedWorld1() const { return essenceCollectedWorld_[0]; }
  std::int32_t EssenceCollectedWorld2() const { return essenceCollectedWorld_[1]; }
  std::int32_t EssenceCollectedWorld3() const { return essenceCollectedWorld_[2]; }
  std::int32_t EssenceCollectedWorld4() const { return essenceCollectedWorld_[3]; }
  std::int32_t EssenceCollectedWorld5() const { return essenceCollectedWorld_[4]; }
  /// World (with new game plus) of the run's first essence pickup; 0 while there was none.
  std::int32_t WorldForFirstEssence() const { return worldForFirstEssence_; }

 private:
  const MissionWorldNumbers* worlds_;
  std::int32_t totalEssenceCollected_ = 0;
  std::array<std::int32_t, 5> essenceCollectedWorld_{};
  std::int32_t worldForFirstEssence_ = 0;
  // Entry 0 counts the whole run, entry n world n: one more entry than there are worlds, and
  // never fewer than six.
  std::vector<BreakStateCounter> breakCounters_;
};

}  // namespace tidewell
