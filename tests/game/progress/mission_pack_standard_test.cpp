// The standard pack's content, checked row by row where it is tricky and as a whole by fingerprint.
#include "game/progress/mission_pack_standard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tidewell {
namespace {

using P = Mission::Parameter;
using T = Mission::CompletionType;

// Stands for a mission without a warp limit. It differs from a limit of 0, under which every warp
// fails the run.
constexpr std::int32_t kNone = Mission::NoWarpLimit;

// One expected entry. The number counts from 1 as the player sees it, so its place in the pack is
// no - 1.
struct Row {
  int no;
  const char* text;
  P param;
  T type;
  int amount;
  int times;
  int maxWarp;
  const char* id;  // nullptr: none
};

// Rows with trailing or doubled-up wording, ids, warp limits, and both ends of the list.
const std::vector<Row> kTrickyRows = {
    {1, "Play 3 games", P::GamesPlayed, T::MultipleRuns, 3, 1, kNone, "warp_eggs"},
    {2, "Collect 10<sprite=0>", P::EssenceCollected, T::MultipleRuns, 10, 1, kNone, "heroine_eggs"},
    {7, "Complete <sprite=7>", P::WorldReached, T::RunsInRow, 2, 1, 0, nullptr},
    {23, "Complete <sprite=2>", P::WorldReached, T::RunsInRow, 3, 1, 2, nullptr},
    {27, "Perform 7 perfects in a row In <sprite=2> ", P::PerfectsInRow_W2, T::SingleRun, 7, 1, kNone,
     nullptr},
    {36, "Graze 7 Lines in <sprite=2> In one run ", P::Grazes_W2, T::SingleRun, 7, 1, kNone, nullptr},
    {42, "Complete <sprite=2> with 0<sprite=0> collected ", P::WorldReachedWithNoEssenceCollected,
     T::RunsInRow, 3, 1, 2, nullptr},
    {69, "Complete <sprite=4> with 0<sprite=0> collected", P::WorldReachedWithNoEssenceCollected,
     T::RunsInRow, 5, 1, 4, nullptr},
    {85, "Perform 7 perfects in <sprite=5> Two games in a row", P::Perfects_W5, T::RunsInRow, 7, 2, kNone,
     nullptr},
    {88, "Graze 5 lines in a row In <sprite=5> ", P::GrazesInRow_W5, T::SingleRun, 5, 1, kNone, nullptr},
    {96, "Complete <sprite=5> two games in row", P::WorldReached, T::RunsInRow, 6, 2, 5, nullptr},
    {100, "Reach the surface - No shortcuts", P::SurfaceReached, T::SingleRun, 1, 1, 0, nullptr},
    {101, "Mission pack complete", P::NeverGiven, T::SingleRun, 1, 1, kNone, nullptr},
};

// FNV-1a 64 over every entry as "text|param|type|amount|times|maxWarp|id\n".
std::uint64_t Fingerprint(const MissionPack& pack) {
  // Enums go in as their integer values, so renumbering Parameter or CompletionType changes the
  // fingerprint even when the table itself is untouched. A missing id is written as an empty
  // field.
  std::string s;
  for (int i = 0; i < pack.GetCount(); ++i) {
    const Mission& m = pack.GetMission(i);
    s += m.Text() + "|" + std::to_string(static_cast<int>(m.Param())) + "|" +
         std::to_string(static_cast<int>(m.Type())) + "|" + std::to_string(m.Amount()) + "|" +
         std::to_string(m.Times()) + "|" + std::to_string(m.MaxWorldToWarpTo()) + "|" + m.Id().value_or("") +
         "\n";
  }
  // The standard 64-bit FNV offset basis. Each byte is mixed in by XOR before the multiplication,
  // and that order is what makes it FNV-1a; the unsigned product wraps modulo 2^64 by design.
  std::uint64_t h = 0xcbf29ce484222325ull;
  // Reading the text as unsigned char keeps bytes above 0x7F from being sign-extended, which would
  // make the hash depend on the platform's char type.
  for (unsigned char c : s) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

TEST(MissionPackStandardTest, HoldsOneHundredMissionsAndTheClosingEntry) {
  MissionPackStandard pack;
  EXPECT_EQ(pack.Id(), "Standard");
  EXPECT_EQ(pack.GetCount(), 101);
  EXPECT_EQ(pack.GetCurrentIndex(), 0);
  EXPECT_EQ(pack.GetScore(), 0);
  EXPECT_EQ(pack.GetPreviousScore(), 0);
}

TEST(MissionPackStandardTest, TrickyRowsAreVerbatim) {
  MissionPackStandard pack;
  for (const Row& r : kTrickyRows) {
    SCOPED_TRACE(r.no);
    const Mission& m = pack.GetMission(r.no - 1);
    EXPECT_EQ(m.Text(), r.text);
    EXPECT_EQ(m.Param(), r.param);
    EXPECT_EQ(m.Type(), r.type);
    EXPECT_EQ(m.Amount(), r.amount);
    EXPECT_EQ(m.Times(), r.times);
    EXPECT_EQ(m.MaxWorldToWarpTo(), r.maxWarp);
    if (r.id) {
      // Wrapping the expected id in a std::string compares text instead of pointers, and an absent
      // id fails the comparison.
      EXPECT_EQ(m.Id(), std::string(r.id));
    } else {
      EXPECT_FALSE(m.Id().has_value());
    }
  }
}

TEST(MissionPackStandardTest, WholeContentMatchesItsFingerprint) {
  // Computed from the mission table when the pack was written: any lost blank, changed amount
  // or reordered entry changes it.
  EXPECT_EQ(Fingerprint(MissionPackStandard{}), 0xf15cf9ede6430da1ull);
}

TEST(MissionPackStandardTest, ShapeOfTheContent) {
  MissionPackStandard pack;
  int trailingBlanks = 0, sprites = 0, ids = 0, limited = 0;
  int byType[3] = {0, 0, 0};
  for (int i = 0; i < pack.GetCount(); ++i) {
    const Mission& m = pack.GetMission(i);
    const std::string& t = m.Text();
    // The bool adds 0 or 1. The test for an empty text comes first because back() must not be
    // called on an empty string.
    trailingBlanks += !t.empty() && t.back() == ' ';
    // Searching on from at + 1 counts every tag in a text, not just whether there is one: mission
    // 42 contributes two.
    for (std::size_t at = t.find("<sprite="); at != std::string::npos; at = t.find("<sprite=", at + 1)) {
      ++sprites;
    }
    ids += m.Id().has_value();
    limited += m.MaxWorldToWarpTo() != kNone;
    // Indexed by the enum's integer value, so the array relies on CompletionType having the values
    // 0 to 2. The three expected totals, 50 + 16 + 35, add up to all 101 entries.
    byType[static_cast<int>(m.Type())] += 1;
    // Times serves as the goal only for runs in a row, so the other types must leave it at 1.
    if (m.Type() != T::RunsInRow) {
      EXPECT_EQ(m.Times(), 1) << i;
    }
    // Only the closing entry watches the quantity that is never reported.
    EXPECT_EQ(m.Param() == P::NeverGiven, i == 100) << i;
  }
  EXPECT_EQ(trailingBlanks, 9);
  EXPECT_EQ(sprites, 95);
  EXPECT_EQ(ids, 2);
  // Entries with limit 0, such as missions 7 and 100, count as limited too.
  EXPECT_EQ(limited, 18);
  EXPECT_EQ(byType[0], 50);
  EXPECT_EQ(byType[1], 16);
  EXPECT_EQ(byType[2], 35);
}

TEST(MissionPackStandardTest, SaveRecordsRestoreTheRightMission) {
  MissionPackStandard a;
  // Index 4 sums over several runs, so the saved 2 is also the previous score.
  a.SetFromSave({{"index", 4}, {"score", 2}});
  EXPECT_EQ(a.GetCurrentMission().Text(), "Perform 5 perfect breaks");
  EXPECT_EQ(a.GetScore(), 2);
  EXPECT_EQ(a.GetPreviousScore(), 2);

  MissionPackStandard b;
  // Index 5 is a single-run mission: the saved 40 is kept, but the previous score starts at 0
  // because nothing carries over between runs.
  b.SetFromSave({{"index", 5}, {"score", 40}});
  EXPECT_EQ(b.GetCurrentMission().Text(), "Score 50<sprite=1> in one run");
  EXPECT_EQ(b.GetScore(), 40);
  EXPECT_EQ(b.GetPreviousScore(), 0);

  MissionPackStandard c;
  // An index past the end lands on the closing entry at 100, not back at the start.
  c.SetFromSave({{"index", 250}, {"score", 1}});
  EXPECT_EQ(c.GetCurrentIndex(), 100);
  EXPECT_EQ(c.GetCurrentMission().Text(), "Mission pack complete");
}

TEST(MissionPackStandardTest, IdsAreCompletedWithTheirMission) {
  MissionPackStandard pack;
  EXPECT_FALSE(pack.IsMissionCompeleted("warp_eggs"));
  EXPECT_FALSE(pack.IsMissionCompeleted("heroine_eggs"));
  pack.HandleReport(P::GamesPlayed, 1);
  // One report is enough for three evaluations, because the latest amount stays in place and
  // counts again each time: 1 + 1 + 1 reaches the goal of 3.
  for (int run = 0; run < 3; ++run) pack.EvaluateMission();
  ASSERT_TRUE(pack.CompleteMission());
  EXPECT_TRUE(pack.IsMissionCompeleted("warp_eggs"));
  EXPECT_FALSE(pack.IsMissionCompeleted("heroine_eggs"));
  EXPECT_FALSE(pack.IsMissionCompeleted("no_such_id"));
}

TEST(MissionPackStandardTest, AfterTheLastMissionThePackStaysComplete) {
  MissionPackStandard pack;
  // Mission 100 in the player's numbering. The record has no score, which leaves the new pack's 0.
  pack.SetFromSave({{"index", 99}});
  EXPECT_EQ(pack.GetCurrentMission().Text(), "Reach the surface - No shortcuts");
  // This mission has a warp limit of 0, so only a run reported with no warp can satisfy it.
  pack.HandleReport(P::WarpUsed, 0);
  pack.HandleReport(P::SurfaceReached, 1);
  pack.EvaluateMission();
  ASSERT_TRUE(pack.CompleteMission());
  EXPECT_EQ(pack.GetCurrentIndex(), 100);
  for (int run = 0; run < 3; ++run) {
    // The closing entry watches NeverGiven, so this report is ignored and its score cannot grow,
    // however many runs follow.
    pack.HandleReport(P::SurfaceReached, 2);
    pack.EvaluateMission();
    EXPECT_FALSE(pack.CompleteMission());
    EXPECT_EQ(pack.GetCurrentMission().Text(), "Mission pack complete");
  }
  EXPECT_EQ(pack.GetCurrentIndex(), 100);
}

}  // namespace
}  // namespace tidewell
