// Break totals and the longest series of perfects and grazes.
#include "game/progress/break_state_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace tidewell {
namespace {

using B = Line::BreakState;

// Feeds sequences of line breaks to a counter and compares the totals and the longest runs of
// perfects and grazes. Each table row holds a sequence and its five expected numbers, listed in
// the order of the fields here. Left and right grazes belong to one series, so the "mixed" row
// with left, right, left expects a best graze series of 3.
struct SeriesCase {
  const char* name;
  std::vector<B> breaks;
  int total, perfect, graze, bestPerfect, bestGraze;
};

TEST(BreakStateCounterTest, CountsTotalsAndLongestSeries) {
  // clang-format off
  const std::vector<SeriesCase> cases = {
      {"mixed", {B::Perfect, B::Perfect, B::GrazeLeft, B::GrazeRight, B::GrazeLeft, B::Standard,
                 B::Perfect}, 7, 3, 3, 2, 3},
      {"none", {}, 0, 0, 0, 0, 0},
      {"a standard break ends a perfect series",
       {B::Perfect, B::Perfect, B::Standard, B::Perfect}, 4, 3, 0, 2, 0},
      {"a graze ends a perfect series, a perfect a graze series",
       {B::Perfect, B::GrazeRight, B::Perfect, B::GrazeLeft, B::GrazeLeft}, 5, 2, 3, 1, 2},
      {"the best series survives a shorter later one",
       {B::GrazeLeft, B::GrazeLeft, B::GrazeLeft, B::Standard, B::GrazeRight}, 5, 0, 4, 0, 3},
      {"a later series can beat the best",
       {B::Perfect, B::Standard, B::Perfect, B::Perfect, B::Perfect}, 5, 4, 0, 3, 0},
      {"an unknown state counts like a standard break",
       {B::Perfect, static_cast<B>(9), B::Perfect}, 3, 2, 0, 1, 0},
  };
  // clang-format on
  for (const SeriesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh counter for each row keeps a series from running on into the next one.
    BreakStateCounter counter;
    for (B b : c.breaks) counter.AddBreak(b);
    EXPECT_EQ(counter.Total(), c.total);
    EXPECT_EQ(counter.TotalPerfect(), c.perfect);
    EXPECT_EQ(counter.TotalGraze(), c.graze);
    EXPECT_EQ(counter.BestPerfectInRow(), c.bestPerfect);
    EXPECT_EQ(counter.BestGrazeInRow(), c.bestGraze);
  }
}

TEST(BreakStateCounterTest, ResetClearsTheSeriesInProgressToo) {
  BreakStateCounter counter;
  counter.AddBreak(B::Perfect);
  counter.AddBreak(B::Perfect);
  // Two perfects are in progress here, so the reset has to drop the running length as well as the
  // best one.
  counter.Reset();
  EXPECT_EQ(counter.Total(), 0);
  EXPECT_EQ(counter.BestPerfectInRow(), 0);
  counter.AddBreak(B::Perfect);
  // Had the series in progress survived, this would be 3.
  EXPECT_EQ(counter.BestPerfectInRow(), 1);
}

}  // namespace
}  // namespace tidewell
