// One mission: the run quantity it watches, how it is completed, and the text the player reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tidewell {

struct MissionGoal;

/// A goal of the mission pack. Built once with the pack and never changed afterwards, except by
/// the chained setters used while building it.
class Mission {
 public:
  /// The quantities a run reports at its end (and the shop when an egg hatches).
  /// A per-world count uses the world of the level without new game plus.
  enum class Parameter : std::int32_t {
    GamesPlayed = 0,
    EssenceCollected = 1,
    EssenceCollected_W2 = 2,
    EssenceCollected_W3 = 3,
    EssenceCollected_W4 = 4,
    EssenceCollected_W5 = 5,
    LinesBroken = 6,
    LinesBroken_W1 = 7,
    LinesBroken_W2 = 8,
    LinesBroken_W3 = 9,
    LinesBroken_W4 = 10,
    LinesBroken_W5 = 11,
    SurfaceReached = 12,
    WorldReached = 13,
    WorldReachedWithNoEssenceCollected = 14,
    Perfects = 15,
    Perfects_W1 = 16,
    Perfects_W2 = 17,
    Perfects_W3 = 18,
    Perfects_W4 = 19,
    Perfects_W5 = 20,
    PerfectsInRow = 21,
    PerfectsInRow_W1 = 22,
    PerfectsInRow_W2 = 23,
    PerfectsInRow_W3 = 24,
    PerfectsInRow_W4 = 25,
    PerfectsInRow_W5 = 26,
    Grazes = 27,
    Grazes_W1 = 28,
    Grazes_W2 = 29,
    Grazes_W3 = 30,
    Grazes_W4 = 31,
    Grazes_W5 = 32,
    GrazesInRow = 33,
    GrazesInRow_W1 = 34,
    GrazesInRow_W2 = 35,
    GrazesInRow_W3 = 36,
    GrazesInRow_W4 = 37,
    GrazesInRow_W5 = 38,
    EggHatched = 39,
    EggsCollected = 40,
    Score = 41,
    NeverGiven = 42,
    WarpUsed = 43,
  };
  /// Number of values of `Parameter` (0 to 43).
  static constexpr int ParameterCount = 44;

  /// How the watched amount turns into progress.
  enum class CompletionType : std::int32_t {
    SingleRun = 0,     ///< reach Amount in one run
    MultipleRuns = 1,  ///< reach Amount summed over runs
    RunsInRow = 2,     ///< reach Amount in each of Times consecutive runs
  };

  /// No warp limit.
  static constexpr std::int32_t NoWarpLimit = 2147483647;

  /// A mission with no id and no warp limit; type, amount and times come from `goal`.
  Mission(Parameter param, const MissionGoal& goal, std::string text);

  /// Goal builders: (SingleRun, amount, 1), (MultipleRuns, amount, 1), (RunsInRow, amount, times).
  static MissionGoal SingleRun(std::int32_t amount);
  static MissionGoal MultipleRuns(std::int32_t amount);
  static MissionGoal RunsInRow(std::int32_t amount, std::int32_t times);

  /// Chained setters for building a pack.
  Mission& WithId(std::string id);
  /// Any warp fails the mission (limit 0).
  Mission& FailOnWarp();
  /// Warping beyond `maxWorldToWarpTo` fails the mission.
  Mission& MaxWorldWarp(std::int32_t maxWorldToWarpTo);

  /// Rich text with inline icons ("<sprite=0>" essence, 1 points, 2-5 worlds 2-5, 6 egg, 7 world 1).
  const std::string& Text() const { return text_; }
  Parameter Param() const { return param_; }
  CompletionType Type() const { return type_; }
  /// Per run for SingleRun and RunsInRow, in total for MultipleRuns.
  std::int32_t Amount() const { return amount_; }
  /// Consecutive runs needed for RunsInRow; 1 otherwise.
  std::int32_t Times() const { return times_; }
  /// The name other parts ask about ("warp_eggs"), if any.
  const std::optional<std::string>& Id() const { return id_; }
  /// Highest world a run may warp to without failing; `NoWarpLimit` unless set.
  std::int32_t MaxWorldToWarpTo() const { return maxWorldToWarpTo_; }

  /// "Score SingleRun 50 * 1": for debugging only.
  std::string ToString() const;

 private:
  std::string text_;
  Parameter param_;
  CompletionType type_;
  std::int32_t amount_;
  std::int32_t times_;
  std::optional<std::string> id_;
  std::int32_t maxWorldToWarpTo_ = NoWarpLimit;
};

/// The completion rule handed to a mission's constructor.
struct MissionGoal {
  Mission::CompletionType Completion = Mission::CompletionType::SingleRun;
  std::int32_t Amount = 0;
  std::int32_t Times = 1;
};

/// The enumerator's name ("PerfectsInRow_W2"); "Unknown" for a value outside the enumeration.
std::string_view ParameterName(Mission::Parameter parameter);
/// The enumerator's name ("RunsInRow"); "Unknown" for a value outside the enumeration.
std::string_view CompletionTypeName(Mission::CompletionType type);

}  // namespace tidewell
