// The standard pack: its 100 missions in play order, then the entry that closes the pack.
#include "game/progress/mission_pack_standard.h"

#include <utility>

namespace tidewell {
namespace {

// Builds the standard pack's missions as one ordered list, which the constructor hands to
// MissionPack. Each entry joins the reported parameter it listens to, a rule for counting runs,
// the text shown to the player and, for some, a limit on shortcuts or an id. The text is not read
// by the progress rules, so its numbers have to be kept equal to the goal by hand. Position
// matters beyond play order: the save file and the completion event hold only the index, so
// inserting, removing or moving an entry makes an existing save point to a different mission.
std::vector<Mission> StandardMissions() {
  using P = Mission::Parameter;
  std::vector<Mission> m;
  // Room for the 100 missions and the closing entry, so the vector does not reallocate while it is
  // filled.
  m.reserve(101);
  // clang-format off
  m.push_back(Mission(P::GamesPlayed, Mission::MultipleRuns(3), "Play 3 games").WithId("warp_eggs"));
  // The id is what IsMissionCompleted searches for, so it must match the string its callers pass.
  // This entry is at index 1 and counts as completed once the current index is 2 or more.
  m.push_back(Mission(P::EssenceCollected, Mission::MultipleRuns(10), "Collect 10<sprite=0>").WithId("heroine_eggs"));
  m.push_back(Mission(P::EggsCollected, Mission::SingleRun(1), "Collect an egg <sprite=6>"));
  // With a goal of 1 the sum still differs from a single run: a hatched egg stays counted if a
  // later run reports 0 before the mission is completed, where SingleRun would fall back to 0.
  m.push_back(Mission(P::EggHatched, Mission::MultipleRuns(1), "Hatch an egg <sprite=6>"));
  m.push_back(Mission(P::Perfects, Mission::MultipleRuns(5), "Perform 5 perfect breaks"));
  // One run must reach the goal alone: 48 points and then 10 leave a score of 10, not 58.
  m.push_back(Mission(P::Score, Mission::SingleRun(50), "Score 50<sprite=1> in one run"));
  // The first number is the world a run must reach, the second how many such runs are needed.
  // Completing a world is expressed as reaching the next one, so the first world needs 2. The
  // progress shown is therefore 0 or 1 out of 1, not the world number.
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(2, 1), "Complete <sprite=7>").FailOnWarp());
  // The row here lies within a run and is already contained in the reported amount, so the rule is
  // SingleRun; RunsInRow is for consecutive runs.
  m.push_back(Mission(P::PerfectsInRow, Mission::SingleRun(5), "Perform 5 perfect breaks in a row"));
  m.push_back(Mission(P::Score, Mission::SingleRun(150), "Score 150<sprite=1> in one run"));
  // Runs of 12, 9 and 6 lines sum to 27 and satisfy 25. The 2 left over are lost, because
  // completion sets the score back to 0.
  m.push_back(Mission(P::LinesBroken, Mission::MultipleRuns(25), "Break 25 Lines"));
  // A world's parameter is separate from the run's total. The pack compares parameters for
  // equality, so a report of EssenceCollected does not move this mission.
  m.push_back(Mission(P::EssenceCollected_W2, Mission::MultipleRuns(15), "Collect 15<sprite=0> in <sprite=2>"));
  m.push_back(Mission(P::Score, Mission::RunsInRow(100, 2), "Score 100<sprite=1> two games in row"));
  m.push_back(Mission(P::Perfects, Mission::MultipleRuns(20), "Perform 20 perfect breaks"));
  // The amount must be met in each run and is not summed: 14 in one run counts as one run, and 10
  // followed by 4 ends at 0.
  m.push_back(Mission(P::EssenceCollected_W2, Mission::RunsInRow(7, 2), "Collect 7<sprite=0> in <sprite=2> two games in a row"));
  m.push_back(Mission(P::PerfectsInRow, Mission::SingleRun(7), "Perform 7 perfect breaks in a row"));
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(2, 2), "Complete <sprite=7> two games in row").FailOnWarp());
  m.push_back(Mission(P::EssenceCollected, Mission::MultipleRuns(20), "Collect 20<sprite=0>"));
  m.push_back(Mission(P::Grazes, Mission::MultipleRuns(5), "Graze the edge of a line 5 times"));
  m.push_back(Mission(P::Score, Mission::SingleRun(200), "Score 200<sprite=1> in one run"));
  m.push_back(Mission(P::Perfects_W2, Mission::SingleRun(10), "Perform 10 perfects in <sprite=2> In one run"));
  m.push_back(Mission(P::EssenceCollected, Mission::SingleRun(15), "Collect 15<sprite=0> in one run"));
  m.push_back(Mission(P::LinesBroken, Mission::MultipleRuns(50), "Break 50 Lines"));
  // Needs world 3, which means world 2 was completed. A shortcut into world 2 is allowed since
  // that world is still played; a shortcut to world 3 would skip it and fails, as 2 < 3.
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(3, 1), "Complete <sprite=2>").MaxWorldWarp(2));
  m.push_back(Mission(P::EssenceCollected_W2, Mission::SingleRun(10), "Collect 10<sprite=0> in <sprite=2> In one run"));
  m.push_back(Mission(P::Score, Mission::SingleRun(250), "Score 250<sprite=1> in one run"));
  m.push_back(Mission(P::EssenceCollected_W3, Mission::MultipleRuns(25), "Collect 25<sprite=0> in <sprite=3>"));
  m.push_back(Mission(P::PerfectsInRow_W2, Mission::SingleRun(7), "Perform 7 perfects in a row In <sprite=2> "));
  m.push_back(Mission(P::Grazes, Mission::MultipleRuns(20), "Graze the edge of a line 20 times"));
  // The pack does not look at essence itself: the condition belongs to the reported amount, which
  // is compared with 2 just as for WorldReached.
  m.push_back(Mission(P::WorldReachedWithNoEssenceCollected, Mission::RunsInRow(2, 1), "Complete <sprite=7> with 0<sprite=0> collected").FailOnWarp());
  m.push_back(Mission(P::Score, Mission::SingleRun(300), "Score 300<sprite=1> in one run"));
  m.push_back(Mission(P::EssenceCollected, Mission::MultipleRuns(30), "Collect 30<sprite=0>"));
  m.push_back(Mission(P::GrazesInRow, Mission::SingleRun(3), "Graze 3 lines in a row"));
  m.push_back(Mission(P::Perfects_W3, Mission::SingleRun(10), "Perform 10 perfects in <sprite=3> In one run"));
  m.push_back(Mission(P::LinesBroken, Mission::MultipleRuns(75), "Break 75 Lines"));
  m.push_back(Mission(P::EssenceCollected, Mission::SingleRun(20), "Collect 20<sprite=0> in one run"));
  m.push_back(Mission(P::Grazes_W2, Mission::SingleRun(7), "Graze 7 Lines in <sprite=2> In one run "));
  m.push_back(Mission(P::Score, Mission::RunsInRow(200, 2), "Score 200<sprite=1> two games in row"));
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(4, 1), "Complete <sprite=3>").MaxWorldWarp(3));
  m.push_back(Mission(P::EssenceCollected_W3, Mission::SingleRun(10), "Collect 10<sprite=0> in <sprite=3> In one run"));
  m.push_back(Mission(P::PerfectsInRow_W3, Mission::SingleRun(7), "Perform 7 perfects in a row In <sprite=3> "));
  m.push_back(Mission(P::GrazesInRow, Mission::SingleRun(5), "Graze 5 lines in a row"));
  m.push_back(Mission(P::WorldReachedWithNoEssenceCollected, Mission::RunsInRow(3, 1), "Complete <sprite=2> with 0<sprite=0> collected ").MaxWorldWarp(2));
  m.push_back(Mission(P::Score, Mission::SingleRun(300), "Score 300<sprite=1> in one run"));
  m.push_back(Mission(P::Perfects, Mission::SingleRun(25), "Perform 25 perfects in one run"));
  m.push_back(Mission(P::EssenceCollected, Mission::SingleRun(25), "Collect 25<sprite=0> in one run"));
  // The same goal as mission 23, reaching world 3 once, but with FailOnWarp in place of a limit of
  // 2, so the two differ only in which shortcuts they accept.
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(3, 1), "Reach <sprite=3> - no shortcuts").FailOnWarp());
  m.push_back(Mission(P::Grazes_W3, Mission::SingleRun(7), "Graze 7 Lines in <sprite=3> In one run"));
  m.push_back(Mission(P::EssenceCollected_W4, Mission::MultipleRuns(25), "Collect 25<sprite=0> in <sprite=4>"));
  m.push_back(Mission(P::Score, Mission::SingleRun(400), "Score 400<sprite=1> in one run"));
  m.push_back(Mission(P::Perfects_W3, Mission::RunsInRow(7, 2), "Perform 7 perfects in <sprite=3> two games in a row"));
  m.push_back(Mission(P::GrazesInRow_W2, Mission::SingleRun(5), "Graze 5 lines in a row In <sprite=2>"));
  m.push_back(Mission(P::Score, Mission::RunsInRow(250, 2), "Score 250<sprite=1> two games in row"));
  m.push_back(Mission(P::EssenceCollected_W4, Mission::SingleRun(10), "Collect 10<sprite=0> in <sprite=4> In one run"));
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(5, 1), "Complete <sprite=4>").MaxWorldWarp(4));
  m.push_back(Mission(P::Perfects_W4, Mission::SingleRun(10), "Perform 10 perfects in <sprite=4> In one run"));
  m.push_back(Mission(P::EssenceCollected, Mission::SingleRun(30), "Collect 30<sprite=0> in one run"));
  m.push_back(Mission(P::Score, Mission::SingleRun(450), "Score 450<sprite=1> in one run"));
  m.push_back(Mission(P::WorldReachedWithNoEssenceCollected, Mission::RunsInRow(4, 1), "Complete <sprite=3> with 0<sprite=0> collected ").MaxWorldWarp(3));
  m.push_back(Mission(P::PerfectsInRow_W4, Mission::SingleRun(7), "Perform 7 perfects in a row In <sprite=4> "));
  m.push_back(Mission(P::EssenceCollected_W5, Mission::MultipleRuns(30), "Collect 30<sprite=0> in <sprite=5>"));
  m.push_back(Mission(P::GrazesInRow_W3, Mission::SingleRun(5), "Graze 5 lines in a row In <sprite=3> "));
  m.push_back(Mission(P::EssenceCollected_W4, Mission::RunsInRow(7, 2), "Collect 7<sprite=0> in <sprite=4> two games in a row"));
  m.push_back(Mission(P::PerfectsInRow, Mission::SingleRun(20), "Perform 20 perfects in a row"));
  m.push_back(Mission(P::Score, Mission::SingleRun(500), "Score 500<sprite=1> in one run"));
  // Both runs must keep to the limit. After one good run the score is 1, and a run that warps to
  // world 3 sets it back to 0 even though it reached world 3.
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(3, 2), "Complete <sprite=2> 2 times in row").MaxWorldWarp(2));
  m.push_back(Mission(P::EssenceCollected, Mission::SingleRun(30), "Collect 30<sprite=0> in one run"));
  m.push_back(Mission(P::Perfects_W4, Mission::RunsInRow(7, 2), "Perform 7 perfects in <sprite=4> two games in a row"));
  m.push_back(Mission(P::Score, Mission::RunsInRow(300, 2), "Score 300<sprite=1> two games in row"));
  m.push_back(Mission(P::WorldReachedWithNoEssenceCollected, Mission::RunsInRow(5, 1), "Complete <sprite=4> with 0<sprite=0> collected").MaxWorldWarp(4));
  m.push_back(Mission(P::Grazes_W4, Mission::SingleRun(7), "Graze 7 lines in <sprite=4> In one run"));
  // Earlier line missions add up over runs; this one asks for 40 in each, so a run of 39 ends the
  // series.
  m.push_back(Mission(P::LinesBroken, Mission::RunsInRow(40, 2), "Break 40 Lines two games in row"));
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(3, 2), "Reach <sprite=3> two games in row - no shortcuts").FailOnWarp());
  m.push_back(Mission(P::Score, Mission::SingleRun(600), "Score 600<sprite=1> in one run"));
  m.push_back(Mission(P::PerfectsInRow_W5, Mission::SingleRun(7), "Perform 7 perfects in a row In <sprite=5>"));
  // Sets no shortcut limit of its own; the last mission asks for the same goal with FailOnWarp.
  m.push_back(Mission(P::SurfaceReached, Mission::SingleRun(1), "Reach the surface"));
  m.push_back(Mission(P::EssenceCollected_W5, Mission::SingleRun(10), "Collect 10<sprite=0> in <sprite=5> In one run"));
  m.push_back(Mission(P::GrazesInRow_W4, Mission::SingleRun(5), "Graze 5 lines in a row In <sprite=4> "));
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(4, 2), "Complete <sprite=3> 2 times in row").MaxWorldWarp(3));
  m.push_back(Mission(P::Score, Mission::RunsInRow(400, 2), "Score 400<sprite=1> two games in row"));
  m.push_back(Mission(P::EssenceCollected_W5, Mission::RunsInRow(7, 2), "Collect 7<sprite=0> in <sprite=5> two games in a row"));
  m.push_back(Mission(P::Perfects_W5, Mission::SingleRun(10), "Perform 10 perfects in <sprite=5> In one run"));
  // World 6 is the first world of the next loop, since worlds count on by 5 per new game plus: 1 +
  // 5 = 6. Reaching it means world 5 was completed, and a shortcut into world 5 is still within
  // the limit.
  m.push_back(Mission(P::WorldReachedWithNoEssenceCollected, Mission::RunsInRow(6, 1), "Complete <sprite=5> with 0<sprite=0> collected").MaxWorldWarp(5));
  m.push_back(Mission(P::Grazes_W5, Mission::RunsInRow(7, 2), "Graze 7 Lines in <sprite=5> two games in a row"));
  m.push_back(Mission(P::Score, Mission::RunsInRow(500, 2), "Score 500<sprite=1> two games in a row"));
  m.push_back(Mission(P::Perfects_W5, Mission::RunsInRow(7, 2), "Perform 7 perfects in <sprite=5> Two games in a row"));
  // Reaches the same world as mission 38, which accepts shortcuts up to world 3.
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(4, 1), "Reach World 4 - No shortcuts").FailOnWarp());
  m.push_back(Mission(P::EssenceCollected_W5, Mission::RunsInRow(10, 2), "Collect 10<sprite=0> in <sprite=5> Two games in a row"));
  m.push_back(Mission(P::GrazesInRow_W5, Mission::SingleRun(5), "Graze 5 lines in a row In <sprite=5> "));
  m.push_back(Mission(P::Perfects_W5, Mission::SingleRun(15), "Perform 15 perfects in <sprite=5> in one run"));
  m.push_back(Mission(P::Score, Mission::SingleRun(700), "Score 700<sprite=1> in one run"));
  m.push_back(Mission(P::LinesBroken, Mission::RunsInRow(50, 2), "Break 50 Lines two games in row"));
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(5, 1), "Reach World 5 - No shortcuts").FailOnWarp());
  m.push_back(Mission(P::EssenceCollected, Mission::SingleRun(50), "Pickup 50<sprite=0> in one run"));
  m.push_back(Mission(P::Score, Mission::SingleRun(800), "Score 800<sprite=1> in one run"));
  m.push_back(Mission(P::Perfects, Mission::SingleRun(50), "Perform 50 perfects in one run"));
  // Two runs in a row must each get past world 5 into world 6. A run that ends in world 5 reports
  // less than 6 and resets the count to 0.
  m.push_back(Mission(P::WorldReached, Mission::RunsInRow(6, 2), "Complete <sprite=5> two games in row").MaxWorldWarp(5));
  m.push_back(Mission(P::Grazes, Mission::SingleRun(25), "Graze 25 Lines in one run"));
  m.push_back(Mission(P::EssenceCollected, Mission::RunsInRow(35, 2), "Collect 35<sprite=0> two games in row"));
  m.push_back(Mission(P::Score, Mission::RunsInRow(750, 2), "Score 750<sprite=1> two games in row"));
  m.push_back(Mission(P::SurfaceReached, Mission::SingleRun(1), "Reach the surface - No shortcuts").FailOnWarp());
  // Must stay last: MissionPack recognises the closing entry by its position, not by its
  // parameter. A mission added after it would make this entry an ordinary one that has to be
  // completed, and nothing could pass it unless NeverGiven were reported. A mission inserted just
  // before it would become the current one for saves that hold index 100.
  m.push_back(Mission(P::NeverGiven, Mission::SingleRun(1), "Mission pack complete"));
  // clang-format on
  return m;
}

}  // namespace

// The list is built anew for each pack and moved into the base, which keeps its own copy of the id
// as a string.
MissionPackStandard::MissionPackStandard() : MissionPack(std::string(PackId), StandardMissions()) {}

}  // namespace tidewell
