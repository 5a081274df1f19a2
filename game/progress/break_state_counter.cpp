// Counts the line breaks of a run (or of one world of it): totals and the longest series.
#include "game/progress/break_state_counter.h"

#include <algorithm>

namespace tidewell {

void BreakStateCounter::AddBreak(Line::BreakState state) {
  total_ += 1;
  switch (state) {
    case Line::BreakState::Perfect:
      totalPerfect_ += 1;
      currentPerfectInRow_ += 1;
      bestPerfectInRow_ = std::max(bestPerfectInRow_, currentPerfectInRow_);
      currentGrazeInRow_ = 0;
      break;
    case Line::BreakState::GrazeLeft:
    case Line::BreakState::GrazeRight:
      totalGraze_ += 1;
      currentGrazeInRow_ += 1;
      bestGrazeInRow_ = std::max(bestGrazeInRow_, currentGrazeInRow_);
      currentPerfectInRow_ = 0;
      break;
    default:  // Standard, and any value outside the enumeration
      currentPerfectInRow_ = 0;
      currentGrazeInRow_ = 0;
      break;
  }
}

void BreakStateCounter::Reset() { *this = BreakStateCounter{}; }

}  // namespace tidewell
