// Counts the line breaks of a run (or of one world of it): totals and the longest series.
#pragma once

#include <cstdint>

#include "game/player/line.h"

namespace tidewell {

/// Break totals and the longest runs of consecutive perfects and grazes. All start at 0.
class BreakStateCounter {
 public:
  /// Counts one break. A standard break ends both series, a perfect ends a graze series and a
  /// graze (left or right) ends a perfect series.
  void AddBreak(Line::BreakState state);
  /// Back to all zeros.
  void Reset();

  /// Breaks of any kind.
  std::int32_t Total() const { return total_; }
  /// GrazeLeft and GrazeRight breaks.
  std::int32_t TotalGraze() const { return totalGraze_; }
  /// Perfect breaks.
  std::int32_t TotalPerfect() const { return totalPerfect_; }
  /// Longest series of consecutive graze breaks.
  std::int32_t BestGrazeInRow() const { return bestGrazeInRow_; }
  /// Longest series of consecutive perfect breaks.
  std::int32_t BestPerfectInRow() const { return bestPerfectInRow_; }

 private:
  std::int32_t total_ = 0;
  std::int32_t totalGraze_ = 0;
  std::int32_t totalPerfect_ = 0;
  std::int32_t currentGrazeInRow_ = 0;
  std::int32_t bestGrazeInRow_ = 0;
  std::int32_t currentPerfectInRow_ = 0;
  std::int32_t bestPerfectInRow_ = 0;
};

}  // namespace tidewell
