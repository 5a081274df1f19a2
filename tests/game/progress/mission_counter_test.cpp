// Counting a run for the missions per world, and the 41 game-over reports in their order.
#include "game/progress/mission_counter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/progress/mission_test_support.h"

namespace tidewell {
namespace {

using B = Line::BreakState;
using P = Mission::Parameter;
using tidewell::testing::FiveWorlds;
using tidewell::testing::RecordingTarget;

// Feeds pickups and line breaks to the mission counter and checks what it keeps for the whole run
// and for each of the five worlds. FiveWorlds maps a level to its world, and the counter sorts
// what it receives by that answer. At the end of a run ReportGameOver turns the counts and the
// run's final figures into a fixed sequence of reports, which RecordingTarget keeps for
// comparison. The fixture declares the worlds ahead of the counter because the counter is
// constructed from them.
class MissionCounterTest : public ::testing::Test {
 protected:
  FiveWorlds worlds;
  MissionCounter counter{worlds};
};

TEST_F(MissionCounterTest, EssenceIsCountedPerWorldWithoutNewGamePlus) {
  // Worlds are 20 levels long here, so level 45 lies in world 3 and level 99 in world 5.
  counter.AddEssenceCollected(45, 0);   // world 3
  counter.AddEssenceCollected(5, 0);    // world 1
  counter.AddEssenceCollected(25, 1);   // world 2 of the second loop
  counter.AddEssenceCollected(99, 0);   // world 5
  counter.AddEssenceCollected(-2, 1);   // waiting after the surface: world 1
  counter.AddEssenceCollected(100, 0);  // the surface counts as world 1
  EXPECT_EQ(counter.TotalEssenceCollected(), 6);
  // The three are the pickups at levels 5, -2 and 100.
  EXPECT_EQ(counter.EssenceCollectedWorld1(), 3);
  EXPECT_EQ(counter.EssenceCollectedWorld2(), 1);
  EXPECT_EQ(counter.EssenceCollectedWorld3(), 1);
  EXPECT_EQ(counter.EssenceCollectedWorld4(), 0);
  EXPECT_EQ(counter.EssenceCollectedWorld5(), 1);
  // The first pickup decides, counted with new game plus.
  EXPECT_EQ(counter.WorldForFirstEssence(), 3);

  counter.Reset();
  // Level 25 is in world 2, and one finished loop adds five worlds: 2 + 5 = 7. The reset must have
  // forgotten the earlier first pickup, or this would still be 3.
  counter.AddEssenceCollected(25, 1);
  EXPECT_EQ(counter.WorldForFirstEssence(), 7);
  EXPECT_EQ(counter.TotalEssenceCollected(), 1);
}

TEST(MissionCounterWorldsTest, AWorldOutsideOneToFiveCountsOnlyInTheTotals) {
  struct OddWorlds : FiveWorlds {
    // Returning the level itself lets the test choose world numbers the real mapping would not
    // give.
    int GetWorldNumber(int level) const override { return level; }  // 0, 6, -3...
  } odd;
  MissionCounter counter(odd);
  for (int world : {0, 6, -3}) {
    counter.AddEssenceCollected(world, 0);
    counter.AddBreakResult(B::Perfect, world);
  }
  EXPECT_EQ(counter.TotalEssenceCollected(), 3);
  EXPECT_EQ(counter.GetTotalBreakStateCounter().Total(), 3);
  for (int w = 1; w <= 5; ++w) EXPECT_EQ(counter.GetBreakStateCounterForWorld(w).Total(), 0);
  EXPECT_EQ(counter.EssenceCollectedWorld1() + counter.EssenceCollectedWorld5(), 0);
}

TEST_F(MissionCounterTest, BreaksAreCountedForTheRunAndTheWorldOfTheLineBroken) {
  // The first line lies at the pre-game level -1, in world 1.
  counter.AddBreakResult(B::Perfect, -1);
  counter.AddBreakResult(B::Perfect, 18);
  counter.AddBreakResult(B::Perfect, 19);
  // The run's series goes on across the world border; the worlds' series do not.
  counter.AddBreakResult(B::Perfect, 20);
  counter.AddBreakResult(B::GrazeLeft, 21);
  counter.AddBreakResult(B::GrazeRight, 99);
  // The grazes at 21, 99 and 99 make a run series of 3, split into 1 for world 2 and 2 for world
  // 5.
  counter.AddBreakResult(B::GrazeRight, 99);

  const BreakStateCounter& total = counter.GetTotalBreakStateCounter();
  EXPECT_EQ(total.Total(), 7);
  EXPECT_EQ(total.BestPerfectInRow(), 4);
  EXPECT_EQ(total.BestGrazeInRow(), 3);

  const BreakStateCounter w1 = counter.GetBreakStateCounterForWorld(1);
  EXPECT_EQ(w1.Total(), 3);
  EXPECT_EQ(w1.BestPerfectInRow(), 3);
  const BreakStateCounter w2 = counter.GetBreakStateCounterForWorld(2);
  EXPECT_EQ(w2.Total(), 2);
  EXPECT_EQ(w2.TotalPerfect(), 1);
  EXPECT_EQ(w2.TotalGraze(), 1);
  EXPECT_EQ(w2.BestGrazeInRow(), 1);
  const BreakStateCounter w5 = counter.GetBreakStateCounterForWorld(5);
  EXPECT_EQ(w5.BestGrazeInRow(), 2);
  EXPECT_EQ(counter.GetBreakStateCounterForWorld(3).Total(), 0);

  // A world number out of range gives an empty counter, not an error.
  for (int world : {0, 6, -1, 1000}) {
    const BreakStateCounter none = counter.GetBreakStateCounterForWorld(world);
    EXPECT_EQ(none.Total(), 0) << world;
    EXPECT_EQ(none.BestPerfectInRow(), 0) << world;
  }

  counter.Reset();
  EXPECT_EQ(counter.GetTotalBreakStateCounter().Total(), 0);
  EXPECT_EQ(counter.GetBreakStateCounterForWorld(1).Total(), 0);
  // World 1 had three perfects in progress before the reset; had they survived, the best would now
  // be 4.
  counter.AddBreakResult(B::Perfect, 0);
  EXPECT_EQ(counter.GetBreakStateCounterForWorld(1).BestPerfectInRow(), 1);
}

TEST_F(MissionCounterTest, GameOverMakesTheFortyOneReportsInOrder) {
  // The pickups per world are 1, 2, 1, 3 and 1, eight in all. World 1 has no essence report of its
  // own and shows only in that total.
  counter.AddEssenceCollected(3, 0);   // world 1
  counter.AddEssenceCollected(22, 0);  // world 2
  counter.AddEssenceCollected(23, 0);
  counter.AddEssenceCollected(41, 0);  // world 3
  counter.AddEssenceCollected(66, 0);  // world 4
  counter.AddEssenceCollected(66, 0);
  counter.AddEssenceCollected(66, 0);
  counter.AddEssenceCollected(85, 0);  // world 5
  counter.AddBreakResult(B::Perfect, 0);
  counter.AddBreakResult(B::Perfect, 1);
  counter.AddBreakResult(B::Standard, 20);
  counter.AddBreakResult(B::GrazeLeft, 40);
  counter.AddBreakResult(B::GrazeRight, 41);
  // This perfect parts the grazes at 40 and 41 from the one at 80, so the run reports 3 grazes but
  // only 2 in a row.
  counter.AddBreakResult(B::Perfect, 60);
  counter.AddBreakResult(B::GrazeLeft, 80);

  RecordingTarget target;
  // Level 81 lies in world 5, which gives WorldReached. The first pickup was in world 1, so that
  // is the world reported as reached without essence.
  counter.ReportGameOver(target,
                         MissionRunEnd{.points = 321, .level = 81, .newGamePlus = 0, .warpedToWorld = 2});

  // clang-format off
  const std::vector<std::pair<P, int>> expected = {
      {P::EssenceCollected, 8},
      {P::EssenceCollected_W2, 2},
      {P::EssenceCollected_W3, 1},
      {P::EssenceCollected_W4, 3},
      {P::EssenceCollected_W5, 1},
      {P::Score, 321},
      {P::SurfaceReached, 0},
      {P::WorldReached, 5},
      {P::GamesPlayed, 1},
      {P::WorldReachedWithNoEssenceCollected, 1},
      {P::WarpUsed, 2},
      {P::LinesBroken, 7},
      {P::Grazes, 3},
      {P::GrazesInRow, 2},
      {P::Perfects, 3},
      {P::PerfectsInRow, 2},
      {P::LinesBroken_W1, 2}, {P::Grazes_W1, 0}, {P::GrazesInRow_W1, 0},
      {P::Perfects_W1, 2}, {P::PerfectsInRow_W1, 2},
      {P::LinesBroken_W2, 1}, {P::Grazes_W2, 0}, {P::GrazesInRow_W2, 0},
      {P::Perfects_W2, 0}, {P::PerfectsInRow_W2, 0},
      {P::LinesBroken_W3, 2}, {P::Grazes_W3, 2}, {P::GrazesInRow_W3, 2},
      {P::Perfects_W3, 0}, {P::PerfectsInRow_W3, 0},
      {P::LinesBroken_W4, 1}, {P::Grazes_W4, 0}, {P::GrazesInRow_W4, 0},
      {P::Perfects_W4, 1}, {P::PerfectsInRow_W4, 1},
      {P::LinesBroken_W5, 1}, {P::Grazes_W5, 1}, {P::GrazesInRow_W5, 1},
      {P::Perfects_W5, 0}, {P::PerfectsInRow_W5, 0},
  };
  // clang-format on
  ASSERT_EQ(target.reports.size(), 41u);
  // The size check above is an ASSERT because this loop indexes the reports by the length of the
  // expected list.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(target.reports[i].first, expected[i].first) << "report " << i + 1;
    EXPECT_EQ(target.reports[i].second, expected[i].second) << "report " << i + 1;
  }
}

TEST_F(MissionCounterTest, WorldReachedWithNoEssence) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pickups;  // level, new game plus
    MissionRunEnd run;
    int worldReached;
    int noEssenceWorld;
  };
  // Without a pickup the world reached is reported. In the last row the pickup at level 5 of the
  // second loop gives 1 + 5 = 6, and the end at level 50 gives 3 + 5 = 8.
  const std::vector<Case> cases = {
      {"first pickup in world 3", {{45, 0}, {70, 0}}, {.level = 75}, 4, 3},
      {"no pickup, reached world 2", {}, {.level = 30}, 2, 2},
      {"no pickup, died on the surface's next loop", {}, {.level = 10, .newGamePlus = 1}, 6, 6},
      {"first pickup in the second loop", {{5, 1}}, {.level = 50, .newGamePlus = 1}, 8, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share the fixture's counter, so the first pickup of one row must be cleared before
    // the next.
    counter.Reset();
    for (auto [level, ngp] : c.pickups) counter.AddEssenceCollected(level, ngp);
    RecordingTarget target;
    counter.ReportGameOver(target, c.run);
    EXPECT_EQ(target.AmountOf(P::WorldReached), c.worldReached);
    EXPECT_EQ(target.AmountOf(P::WorldReachedWithNoEssenceCollected), c.noEssenceWorld);
    EXPECT_EQ(target.AmountOf(P::SurfaceReached), c.run.newGamePlus);
  }
}

TEST(MissionCounterWorldsTest, AWorldServiceNotSetUpYetStillGetsFiveWorldCounters) {
  FiveWorlds unset;
  // The counter must not size its world counters from this 0: the break at level 65 still has to
  // land in world 4.
  unset.worlds = 0;  // the count the world service gives before it built its tables
  MissionCounter counter(unset);
  counter.AddBreakResult(B::Perfect, 65);
  EXPECT_EQ(counter.GetTotalBreakStateCounter().Total(), 1);
  EXPECT_EQ(counter.GetBreakStateCounterForWorld(4).Total(), 1);
  EXPECT_EQ(counter.GetBreakStateCounterForWorld(6).Total(), 0);
  RecordingTarget target;
  // A default run end is enough, since the number of reports does not depend on how the run went.
  counter.ReportGameOver(target, {});
  EXPECT_EQ(target.reports.size(), 41u);
  EXPECT_EQ(target.AmountOf(P::LinesBroken_W4), 1);
}

}  // namespace
}  // namespace tidewell
