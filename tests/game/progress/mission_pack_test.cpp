// Progress rules of a mission pack: each completion type, warp failure, completion, save record.
#include "game/progress/mission_pack.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace tidewell {
namespace {

using P = Mission::Parameter;
using T = Mission::CompletionType;

// A small pack with one mission of each kind, then a closing entry.
MissionPack MakePack() {
  // The tests address these entries by index: 0 single run, 1 sum over runs, 2 runs in a row, 3
  // warp limit, 4 closing entry. Inserting or reordering one shifts the expectations throughout
  // the file.
  std::vector<Mission> m;
  m.push_back(Mission(P::Score, Mission::SingleRun(150), "single").WithId("first"));
  m.push_back(Mission(P::LinesBroken, Mission::MultipleRuns(25), "multiple"));
  m.push_back(Mission(P::Score, Mission::RunsInRow(100, 2), "in row"));
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(3, 1), "world").MaxWorldWarp(2));
  m.push_back(Mission(P::NeverGiven, Mission::SingleRun(1), "closing"));
  return MissionPack("Test", std::move(m));
}

// Plays one run the way the pack expects it: all reports first, then the evaluation that turns
// them into progress. The warp is reported even when it is 0, which replaces the value left by the
// run before.
void RunAndEvaluate(MissionPack& pack, P param, int amount, int warpedTo = 0) {
  pack.HandleReport(P::WarpUsed, warpedTo);
  pack.HandleReport(param, amount);
  pack.EvaluateMission();
}

void AdvanceTo(MissionPack& pack, int index) {
  // The record names only the index, so on a new pack the score stays 0.
  MissionSaveRecord save{{"index", index}};
  pack.SetFromSave(save);
}

// One run's reported amount, followed by the state expected after evaluating it.
struct Step {
  int amount;
  int score;
  int previous;
  bool satisfied;
};

struct ProgressCase {
  const char* name;
  int index;
  P param;
  std::vector<Step> steps;
};

TEST(MissionPackTest, ProgressUnderEachCompletionType) {
  // In the second case the sum goes 10, 10, 30 and passes 25 only with the last run; the empty run
  // still moves the previous score up to 10. In the third, 80 is below 100 and resets the series,
  // so two more good runs are needed to reach 2.
  const std::vector<ProgressCase> cases = {
      {"single run keeps only the latest run",
       0,
       P::Score,
       {{120, 120, 0, false}, {160, 160, 0, true}, {90, 90, 0, false}}},
      {"multiple runs add up",
       1,
       P::LinesBroken,
       {{10, 10, 0, false}, {0, 10, 10, false}, {20, 30, 10, true}}},
      {"runs in a row count runs at the amount and restart below it",
       2,
       P::Score,
       {{120, 1, 0, false}, {80, 0, 1, false}, {130, 1, 0, false}, {140, 2, 1, true}}},
      {"runs in a row accepts exactly the amount", 2, P::Score, {{100, 1, 0, false}, {100, 2, 1, true}}},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    MissionPack pack = MakePack();
    AdvanceTo(pack, c.index);
    // A record without an index keeps the current one, so this sets the score to 0 and stays on
    // the mission chosen above.
    pack.SetFromSave({{"score", 0}});
    for (const Step& s : c.steps) {
      RunAndEvaluate(pack, c.param, s.amount);
      EXPECT_EQ(pack.GetScore(), s.score);
      EXPECT_EQ(pack.GetPreviousScore(), s.previous);
      EXPECT_EQ(pack.IsCurrentMissionGoalSatisfied(), s.satisfied);
    }
  }
}

TEST(MissionPackTest, ReportsOfOtherParametersAreIgnoredAndTheLatestCountsAgain) {
  MissionPack pack = MakePack();
  AdvanceTo(pack, 1);  // LinesBroken, MultipleRuns 25
  pack.HandleReport(P::LinesBroken, 4);
  pack.HandleReport(P::LinesBroken, 9);  // replaces the 4
  pack.HandleReport(P::Score, 500);
  // The report for Score does not match the current LinesBroken mission and leaves the 9 alone.
  EXPECT_EQ(pack.LatestScore(), 9);
  EXPECT_EQ(pack.GetScore(), 0);  // nothing is evaluated by a report
  pack.EvaluateMission();
  EXPECT_EQ(pack.GetScore(), 9);
  // Not reported again before the next evaluation: the old amount counts once more.
  pack.EvaluateMission();
  // The 9 is added a second time, so a caller has to report afresh before each evaluation, even
  // when the amount is 0.
  EXPECT_EQ(pack.GetScore(), 18);
}

TEST(MissionPackTest, GoalIsTimesForRunsInRowAndAmountOtherwise) {
  MissionPack pack = MakePack();
  // Index 2 asks for 100 points in two runs, so its goal is 2, not 100. Index 3 asks for world 3
  // once, so its goal is 1.
  const std::vector<std::pair<int, int>> goals = {{0, 150}, {1, 25}, {2, 2}, {3, 1}};
  for (auto [index, goal] : goals) {
    AdvanceTo(pack, index);
    EXPECT_EQ(pack.GetCurrentMissionGoal(), goal) << "index " << index;
  }
}

TEST(MissionPackTest, WarpBeyondTheLimitFailsTheMission) {
  struct Case {
    int warpedTo;
    int score;
  };
  // Limit 2: no warp and warps to world 2 keep the run; worlds 3 to 5 fail it.
  for (Case c : {Case{0, 1}, Case{2, 1}, Case{3, 0}, Case{4, 0}, Case{5, 0}}) {
    SCOPED_TRACE(c.warpedTo);
    MissionPack pack = MakePack();
    AdvanceTo(pack, 3);
    // World 4 is beyond the required 3 in every case, which leaves the warp as the only thing that
    // can decide the result.
    RunAndEvaluate(pack, P::WorldReached, 4, c.warpedTo);
    EXPECT_EQ(pack.GetScore(), c.score);
    EXPECT_EQ(pack.IsCurrentMissionGoalSatisfied(), c.score >= 1);
    EXPECT_EQ(pack.CreateSave().at("score"), c.score);
  }
}

TEST(MissionPackTest, FailedOnWarpHidesTheScoreUntilARunWithoutWarp) {
  std::vector<Mission> m;
  // A summing mission is used here because it has earlier progress to lose, which a single-run
  // mission would not show.
  m.push_back(Mission(P::Score, Mission::MultipleRuns(100), "no warp").FailOnWarp());
  m.push_back(Mission(P::NeverGiven, Mission::SingleRun(1), "closing"));
  MissionPack pack("Test", std::move(m));
  RunAndEvaluate(pack, P::Score, 40);
  EXPECT_EQ(pack.GetScore(), 40);
  // Any warp fails a mission with limit 0, and the evaluation drops the sum.
  pack.HandleReport(P::WarpUsed, 2);
  // No evaluation has run since the warp report, so the queries themselves must take the failure
  // into account. The saved score follows the same rule.
  EXPECT_EQ(pack.GetScore(), 0);
  EXPECT_FALSE(pack.IsCurrentMissionGoalSatisfied());
  EXPECT_EQ(pack.CreateSave().at("score"), 0);
  RunAndEvaluate(pack, P::Score, 70, 2);  // 40 + 70 would satisfy it
  EXPECT_EQ(pack.GetScore(), 0);
  EXPECT_FALSE(pack.CompleteMission());
  // The warped run dropped the sum for good: the next clean run starts from 0.
  RunAndEvaluate(pack, P::Score, 30, 0);
  // 30 and not 70 or 140: neither the 40 from before the warp nor the 70 from the warped run comes
  // back.
  EXPECT_EQ(pack.GetScore(), 30);
}

TEST(MissionPackTest, WarpReportIsKeptWhateverTheCurrentMission) {
  MissionPack pack = MakePack();
  // The current mission watches Score, yet the warp is stored. It has its own place, so the latest
  // score stays 0.
  pack.HandleReport(P::WarpUsed, 3);
  EXPECT_EQ(pack.WarpedToWorld(), 3);
  EXPECT_EQ(pack.LatestScore(), 0);
}

TEST(MissionPackTest, CompleteMissionMovesOnOnlyWhenSatisfied) {
  MissionPack pack = MakePack();
  std::vector<int> completed;
  // The listener is handed the index of the mission just completed, although the pack itself moves
  // on to the next one.
  pack.SetCompletionListener([&](const MissionPack& p, int index) {
    EXPECT_EQ(p.Id(), "Test");
    completed.push_back(index);
  });
  // One point short of 150. The refusal must leave index and score as they are and must not call
  // the listener.
  RunAndEvaluate(pack, P::Score, 149);
  EXPECT_FALSE(pack.CompleteMission());
  EXPECT_EQ(pack.GetCurrentIndex(), 0);
  EXPECT_EQ(pack.GetScore(), 149);
  EXPECT_TRUE(completed.empty());

  // A single-run mission replaces its score, so 151 stands alone and is not added to the 149. The
  // warp does no harm because this mission has no limit.
  RunAndEvaluate(pack, P::Score, 151, 1);
  EXPECT_TRUE(pack.CompleteMission());
  EXPECT_EQ(completed, std::vector<int>{0});
  EXPECT_EQ(pack.GetCurrentIndex(), 1);
  EXPECT_EQ(pack.GetScore(), 0);
  EXPECT_EQ(pack.GetPreviousScore(), 0);
  EXPECT_EQ(pack.LatestScore(), 0);
  // Moving on clears the scores but not the warp, which belongs to the run and not to the mission.
  EXPECT_EQ(pack.WarpedToWorld(), 1);
  // One mission per call, even when the next one would count the same run.
  EXPECT_FALSE(pack.CompleteMission());
}

TEST(MissionPackTest, ClosingEntryIsNeverCompleted) {
  MissionPack pack = MakePack();
  AdvanceTo(pack, 3);
  // World 3 meets the amount exactly, and the goal is one such run, so the pack can move to the
  // closing entry.
  RunAndEvaluate(pack, P::WorldReached, 3);
  ASSERT_TRUE(pack.CompleteMission());
  EXPECT_EQ(pack.GetCurrentIndex(), 4);
  EXPECT_EQ(pack.GetCurrentMission().Text(), "closing");
  for (int i = 0; i < 3; ++i) {
    RunAndEvaluate(pack, P::NeverGiven, 5);  // never happens in the game; must not matter
    EXPECT_FALSE(pack.CompleteMission());
  }
  // A damaged save claiming progress on the closing entry does not complete it either.
  pack.SetFromSave({{"score", 7}, {"index", 4}});
  EXPECT_FALSE(pack.IsCurrentMissionGoalSatisfied());
  EXPECT_FALSE(pack.CompleteMission());
  EXPECT_EQ(pack.GetCurrentIndex(), 4);
}

TEST(MissionPackTest, GetMissionPastTheEndGivesTheClosingEntry) {
  MissionPack pack = MakePack();
  EXPECT_EQ(pack.GetCount(), 5);
  EXPECT_EQ(pack.GetMission(2).Text(), "in row");
  EXPECT_EQ(pack.GetMission(5).Text(), "closing");
  EXPECT_EQ(pack.GetMission(1000).Text(), "closing");
  // A negative position also gives the closing entry here, whereas a negative index in a save is
  // clamped to the first mission.
  EXPECT_EQ(pack.GetMission(-1).Text(), "closing");
}

TEST(MissionPackTest, IsMissionCompeletedByIdFollowsTheIndex) {
  std::vector<Mission> m;
  // Two missions share an id on purpose, to fix which of them answers a lookup.
  m.push_back(Mission(P::GamesPlayed, Mission::MultipleRuns(1), "a").WithId("dup"));
  m.push_back(Mission(P::GamesPlayed, Mission::MultipleRuns(1), "b").WithId("dup"));
  m.push_back(Mission(P::NeverGiven, Mission::SingleRun(1), "closing"));
  MissionPack pack("Test", std::move(m));
  EXPECT_FALSE(pack.IsMissionCompeleted("dup"));
  EXPECT_FALSE(pack.IsMissionCompeleted("unknown"));
  EXPECT_FALSE(pack.IsMissionCompeleted(""));  // the missions without an id do not match ""
  RunAndEvaluate(pack, P::GamesPlayed, 1);
  ASSERT_TRUE(pack.CompleteMission());
  // The first mission with the id decides.
  EXPECT_TRUE(pack.IsMissionCompeleted("dup"));
}

TEST(MissionPackTest, SetFromSaveRestoresScoreAndPreviousByType) {
  struct Case {
    MissionSaveRecord save;
    int index;
    int score;
    int previous;
  };
  // The previous score is restored to the saved score where progress builds on earlier runs, and
  // to 0 for a single run. Keys missing from the record leave the new pack's values in place.
  const std::vector<Case> cases = {
      {{}, 0, 0, 0},                              // empty record: the new pack's zeros
      {{{"index", 1}, {"score", 2}}, 1, 2, 2},    // a sum carries over
      {{{"index", 2}, {"score", 1}}, 2, 1, 1},    // a series carries over
      {{{"index", 0}, {"score", 40}}, 0, 40, 0},  // single run: score kept, nothing to count up
      {{{"score", 3}}, 0, 3, 0},
      {{{"index", 1}}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    MissionPack pack = MakePack();
    pack.SetFromSave(c.save);
    EXPECT_EQ(pack.GetCurrentIndex(), c.index);
    EXPECT_EQ(pack.GetScore(), c.score);
    EXPECT_EQ(pack.GetPreviousScore(), c.previous);
  }
}

TEST(MissionPackTest, SetFromSaveClampsADamagedRecord) {
  struct Case {
    MissionSaveRecord save;
    int index;
    int score;
  };
  // The index is forced into 0 to 4 and a negative score is raised to 0. Each field is repaired by
  // itself, so a bad index does not cost the player a valid score.
  const std::vector<Case> cases = {
      {{{"index", -1}, {"score", 5}}, 0, 5},
      {{{"index", INT_MIN}}, 0, 0},
      {{{"index", 5}}, 4, 0},  // one past the closing entry
      {{{"index", INT_MAX}, {"score", 2}}, 4, 2},
      {{{"index", 1}, {"score", -30}}, 1, 0},
  };
  for (const Case& c : cases) {
    MissionPack pack = MakePack();
    pack.SetFromSave(c.save);
    EXPECT_EQ(pack.GetCurrentIndex(), c.index);
    EXPECT_EQ(pack.GetScore(), c.score);
    // The repaired index is what gets written back, so the damage does not survive the next save.
    EXPECT_EQ(pack.CreateSave().at("index"), c.index);
  }
  // A huge saved sum neither overflows nor wraps around.
  MissionPack pack = MakePack();
  pack.SetFromSave({{"index", 1}, {"score", INT_MAX - 1}});
  // INT_MAX - 1 plus 10 does not fit in an int, and signed overflow would be undefined behaviour.
  // The sum has to stop at INT_MAX.
  RunAndEvaluate(pack, P::LinesBroken, 10);
  EXPECT_EQ(pack.GetScore(), INT_MAX);
}

TEST(MissionPackTest, SaveRecordRoundTrips) {
  MissionPack pack = MakePack();
  AdvanceTo(pack, 1);
  RunAndEvaluate(pack, P::LinesBroken, 12);
  const MissionSaveRecord save = pack.CreateSave();
  EXPECT_EQ(save, (MissionSaveRecord{{"score", 12}, {"index", 1}}));

  MissionPack restored = MakePack();
  restored.SetFromSave(save);
  EXPECT_EQ(restored.GetCurrentIndex(), 1);
  EXPECT_EQ(restored.GetScore(), 12);
  // The original pack still had a previous score of 0 after its one evaluation. Loading sets it to
  // the full sum, so the two packs differ here although their records are equal.
  EXPECT_EQ(restored.GetPreviousScore(), 12);
}

// A pack needs at least one entry, because the last one serves as the closing entry for every
// position out of range.
TEST(MissionPackTest, EmptyPackIsRefused) { EXPECT_THROW(MissionPack("Empty", {}), std::invalid_argument); }

TEST(MissionTest, BuildersAndChainedSetters) {
  Mission m(P::Score, Mission::RunsInRow(250, 2), "text");
  EXPECT_EQ(m.Type(), T::RunsInRow);
  EXPECT_EQ(m.Amount(), 250);
  EXPECT_EQ(m.Times(), 2);
  EXPECT_FALSE(m.Id().has_value());
  // Without a limit set, the value is the largest 32-bit int, so no world number can exceed it.
  EXPECT_EQ(m.MaxWorldToWarpTo(), 2147483647);
  // The setters change the mission itself and return it for chaining. The id given here is
  // therefore still found on m two checks later.
  EXPECT_EQ(m.WithId("x").MaxWorldWarp(3).MaxWorldToWarpTo(), 3);
  // Equivalent to a limit of 0, and it replaces the 3 set just before.
  EXPECT_EQ(m.FailOnWarp().MaxWorldToWarpTo(), 0);
  EXPECT_EQ(m.Id(), "x");
  // Times is printed for every type, so a mission that is not a series ends in "* 1".
  EXPECT_EQ(Mission(P::Score, Mission::SingleRun(50), "").ToString(), "Score SingleRun 50 * 1");
  EXPECT_EQ(Mission(P::PerfectsInRow_W2, Mission::MultipleRuns(7), "").ToString(),
            "PerfectsInRow_W2 MultipleRuns 7 * 1");
  // A value cast from outside the named parameters must give a printable name as well.
  EXPECT_EQ(ParameterName(static_cast<P>(44)), "Unknown");
  EXPECT_EQ(ParameterName(P::WarpUsed), "WarpUsed");
}

}  // namespace
}  // namespace tidewell
