// Counts a run for the missions while it is played, and makes the game-over reports.
#include "game/progress/mission_counter.h"

#include <algorithm>

namespace tidewell {
namespace {

using P = Mission::Parameter;

// Gathers essence and line-break counts during a run and turns them into one set of mission
// reports at its end. Call Reset before each new run, the two Add methods while it is played, and
// ReportGameOver once, since reporting clears nothing. Break counts keep slot 0 for the whole run
// and slot n for world n, while the essence array and the parameter tables start with world 1 at
// index 0.
constexpr std::size_t kReportedWorlds = 5;

// Per-world parameters, indexed by world minus 1.
using WorldParameters = std::array<P, kReportedWorlds>;
// The five tables must list the worlds in the same order, because ReportGameOver reads them with
// one shared index.
constexpr WorldParameters kLinesBroken = {P::LinesBroken_W1, P::LinesBroken_W2, P::LinesBroken_W3,
                                          P::LinesBroken_W4, P::LinesBroken_W5};
constexpr WorldParameters kGrazes = {P::Grazes_W1, P::Grazes_W2, P::Grazes_W3, P::Grazes_W4, P::Grazes_W5};
constexpr WorldParameters kGrazesInRow = {P::GrazesInRow_W1, P::GrazesInRow_W2, P::GrazesInRow_W3,
                                          P::GrazesInRow_W4, P::GrazesInRow_W5};
constexpr WorldParameters kPerfects = {P::Perfects_W1, P::Perfects_W2, P::Perfects_W3, P::Perfects_W4,
                                       P::Perfects_W5};
constexpr WorldParameters kPerfectsInRow = {P::PerfectsInRow_W1, P::PerfectsInRow_W2, P::PerfectsInRow_W3,
                                            P::PerfectsInRow_W4, P::PerfectsInRow_W5};

}  // namespace

// The other constructor keeps only the address of the number source, which must outlive the
// counter. Its list holds one slot more than the worlds: 0 known worlds give 6 slots, 7 give 8.
MissionCounter::MissionCounter() : MissionCounter(WorldManagerNumbers()) {}

// The list is made once, so it must not depend on whether the world service was set up yet:
// it always has room for the five worlds that are reported.
MissionCounter::MissionCounter(const MissionWorldNumbers& worlds)
    : worlds_(&worlds),
      breakCounters_(
          std::max(static_cast<std::size_t>(std::max(worlds.GetNumberOfWorlds(), 0)), kReportedWorlds) + 1) {}

void MissionCounter::Reset() {
  totalEssenceCollected_ = 0;
  essenceCollectedWorld_.fill(0);
  worldForFirstEssence_ = 0;
  // The slots are cleared but kept, so the list size stays as constructed.
  for (BreakStateCounter& c : breakCounters_) c.Reset();
}

void MissionCounter::AddEssenceCollected(int level, int newgameplus) {
  // Tested before the total grows, so only the first essence of a run sets the world. This world
  // number includes new game plus, unlike the one used for the per-world count below.
  if (totalEssenceCollected_ == 0) {
    worldForFirstEssence_ = worlds_->GetWorldNumberWithNewGamePlus(level, newgameplus);
  }
  totalEssenceCollected_ += 1;
  const int world = worlds_->GetWorldNumber(level);
  if (world >= 1 && world <= static_cast<int>(essenceCollectedWorld_.size())) {
    essenceCollectedWorld_[static_cast<std::size_t>(world - 1)] += 1;
  }
}

void MissionCounter::AddBreakResult(Line::BreakState state, int level) {
  breakCounters_[0].AddBreak(state);
  const int world = worlds_->GetWorldNumber(level);
  // Slot 0 is excluded because it is the total, which would otherwise count the break twice.
  if (world > 0 && world < static_cast<int>(breakCounters_.size())) {
    breakCounters_[static_cast<std::size_t>(world)].AddBreak(state);
  }
}

// Returns a copy, or a fresh counter for a world out of range; world 0 does not give the total.
BreakStateCounter MissionCounter::GetBreakStateCounterForWorld(int world) const {
  if (world > 0 && world < static_cast<int>(breakCounters_.size())) {
    return breakCounters_[static_cast<std::size_t>(world)];
  }
  return BreakStateCounter{};
}

void MissionCounter::ReportGameOver(MissionReportTarget& target, const MissionRunEnd& run) const {
  target.Report(P::EssenceCollected, totalEssenceCollected_);
  target.Report(P::EssenceCollected_W2, EssenceCollectedWorld2());
  target.Report(P::EssenceCollected_W3, EssenceCollectedWorld3());
  target.Report(P::EssenceCollected_W4, EssenceCollectedWorld4());
  target.Report(P::EssenceCollected_W5, EssenceCollectedWorld5());
  target.Report(P::Score, run.points);
  target.Report(P::SurfaceReached, run.newGamePlus);
  const std::int32_t worldReached = worlds_->GetWorldNumberWithNewGamePlus(run.level, run.newGamePlus);
  target.Report(P::WorldReached, worldReached);
  target.Report(P::GamesPlayed, 1);
  // With the first essence in world 3 and the run ending in world 5 this reports 3; with none
  // collected it reports 5.
  target.Report(P::WorldReachedWithNoEssenceCollected,
                worldForFirstEssence_ > 0 ? worldForFirstEssence_ : worldReached);
  target.Report(P::WarpUsed, run.warpedToWorld);

  const BreakStateCounter& total = GetTotalBreakStateCounter();
  target.Report(P::LinesBroken, total.Total());
  target.Report(P::Grazes, total.TotalGraze());
  target.Report(P::GrazesInRow, total.BestGrazeInRow());
  target.Report(P::Perfects, total.TotalPerfect());
  target.Report(P::PerfectsInRow, total.BestPerfectInRow());

  // Every world is reported, also those the run never entered (their counts are 0).
  for (std::size_t i = 0; i < kLinesBroken.size(); ++i) {
    // Index 1 asks for world 2 and fills the _W2 parameters.
    const BreakStateCounter world = GetBreakStateCounterForWorld(static_cast<int>(i) + 1);
    target.Report(kLinesBroken[i], world.Total());
    target.Report(kGrazes[i], world.TotalGraze());
    target.Report(kGrazesInRow[i], world.BestGrazeInRow());
    target.Report(kPerfects[i], world.TotalPerfect());
    target.Report(kPerfectsInRow[i], world.BestPerfectInRow());
  }
}

}  // namespace tidewell
