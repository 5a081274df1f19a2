// Test helpers for the mission tests: the game's world numbering and a recording report target.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "game/progress/mission_counter.h"

namespace tidewell::testing {

/// Five worlds of 20 levels from level 0; negative levels, the surface and beyond are world 1.
class FiveWorlds : public MissionWorldNumbers {
 public:
  int GetNumberOfWorlds() const override { return worlds; }
  int GetWorldNumber(int level) const override {
    if (level < 0 || level >= 100) return 1;
    return level / 20 + 1;
  }
  int GetWorldNumberWithNewGamePlus(int level, int newGamePlus) const override {
    return GetWorldNumber(level) + 5 * newGamePlus;
  }
  int worlds = 5;
};

/// Records every report in order.
class RecordingTarget : public MissionReportTarget {
 public:
  void Report(Mission::Parameter parameter, std::int32_t amount) override {
    reports.emplace_back(parameter, amount);
  }
  /// The amount of the last report of `parameter`, or -1 when none was made.
  std::int32_t AmountOf(Mission::Parameter parameter) const {
    std::int32_t found = -1;
    for (const auto& [p, a] : reports)
      if (p == parameter) found = a;
    return found;
  }
  std::vector<std::pair<Mission::Parameter, std::int32_t>> reports;
};

}  // namespace tidewell::testing
