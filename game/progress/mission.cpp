// One mission: construction, goal builders and names for debugging.
#include "game/progress/mission.h"

#include <array>
#include <utility>

namespace tidewell {

// Builds missions and names them for debugging. A goal builder packs the completion rule, amount
// and times into a MissionGoal, the constructor copies these into the mission, and the chained
// setters then add an id or a warp limit. Nothing here checks amounts or times, so values are kept
// as given.
Mission::Mission(Parameter param, const MissionGoal& goal, std::string text)
    : text_(std::move(text)),
      param_(param),
      type_(goal.Completion),
      amount_(goal.Amount),
      times_(goal.Times) {}

MissionGoal Mission::SingleRun(std::int32_t amount) {
  return MissionGoal{CompletionType::SingleRun, amount, 1};
}

MissionGoal Mission::MultipleRuns(std::int32_t amount) {
  return MissionGoal{CompletionType::MultipleRuns, amount, 1};
}

MissionGoal Mission::RunsInRow(std::int32_t amount, std::int32_t times) {
  return MissionGoal{CompletionType::RunsInRow, amount, times};
}

// Returns the mission itself by reference, so when chained on a temporary the result must be
// copied before the full expression ends.
Mission& Mission::WithId(std::string id) {
  id_ = std::move(id);
  return *this;
}

// Writes the same limit as MaxWorldWarp, so the later of the two calls wins.
Mission& Mission::FailOnWarp() {
  maxWorldToWarpTo_ = 0;
  return *this;
}

Mission& Mission::MaxWorldWarp(std::int32_t maxWorldToWarpTo) {
  maxWorldToWarpTo_ = maxWorldToWarpTo;
  return *this;
}

// A Score mission built with RunsInRow(50, 3) reads "Score RunsInRow 50 * 3".
std::string Mission::ToString() const {
  std::string s;
  s += ParameterName(param_);
  s += ' ';
  s += CompletionTypeName(type_);
  s += ' ';
  s += std::to_string(amount_);
  s += " * ";
  s += std::to_string(times_);
  return s;
}

std::string_view ParameterName(Mission::Parameter parameter) {
  // Must follow the order of the enumeration, since the value is the index: 13 gives
  // "WorldReached". The fixed size rejects too many names, but a missing one would leave an empty
  // name at the end.
  static constexpr std::array<std::string_view, Mission::ParameterCount> kNames = {
      "GamesPlayed",
      "EssenceCollected",
      "EssenceCollected_W2",
      "EssenceCollected_W3",
      "EssenceCollected_W4",
      "EssenceCollected_W5",
      "LinesBroken",
      "LinesBroken_W1",
      "LinesBroken_W2",
      "LinesBroken_W3",
      "LinesBroken_W4",
      "LinesBroken_W5",
      "SurfaceReached",
      "WorldReached",
      "WorldReachedWithNoEssenceCollected",
      "Perfects",
      "Perfects_W1",
      "Perfects_W2",
      "Perfects_W3",
      "Perfects_W4",
      "Perfects_W5",
      "PerfectsInRow",
      "PerfectsInRow_W1",
      "PerfectsInRow_W2",
      "PerfectsInRow_W3",
      "PerfectsInRow_W4",
      "PerfectsInRow_W5",
      "Grazes",
      "Grazes_W1",
      "Grazes_W2",
      "Grazes_W3",
      "Grazes_W4",
      "Grazes_W5",
      "GrazesInRow",
      "GrazesInRow_W1",
      "GrazesInRow_W2",
      "GrazesInRow_W3",
      "GrazesInRow_W4",
      "GrazesInRow_W5",
      "EggHatched",
      "EggsCollected",
      "Score",
      "NeverGiven",
      "WarpUsed",
  };
  const auto i = static_cast<std::int32_t>(parameter);
  // Tested while still signed, before the cast below would turn a negative value into a huge
  // index.
  if (i < 0 || i >= Mission::ParameterCount) return "Unknown";
  return kNames[static_cast<std::size_t>(i)];
}

std::string_view CompletionTypeName(Mission::CompletionType type) {
  switch (type) {
    case Mission::CompletionType::SingleRun: return "SingleRun";
    case Mission::CompletionType::MultipleRuns: return "MultipleRuns";
    case Mission::CompletionType::RunsInRow: return "RunsInRow";
  }
  // Reached only by a value cast from outside the enumeration.
  return "Unknown";
}

}  // namespace tidewell
