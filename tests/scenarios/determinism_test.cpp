// A seeded game played by the bot is the same game every time, and the same game as when the
// stored fingerprint was taken: the ground for replays, the bot's reports and the frame-cost
// benchmark.
#include "app/bot.h"
#include "app/fingerprint.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

// The fingerprint of Play(1, 1, StoredFrames) below. It changes whenever a game rule, a tuned
// value, the level content or the order of random draws changes, and with the compiler and its
// flags (floats enter by their bits). When a change of game behaviour is on purpose, the failing
// test prints the new value and the one command that stores it; the value must come from CI's
// build: GCC 12, `make test` (the Release build in build/). Say in the commit that it changed.
constexpr uint64_t StoredFingerprint = 0xa4b8767541b76d58ull;
constexpr int StoredFrames = 3000;  // 50 s of play: the tutorial, a run of lines, usually a game over

class DeterminismTest : public ScenarioTest {
 protected:
  struct Played {
    uint64_t fingerprint = 0;
    int runsEnded = 0;
    int deepest = -2;
    int breaks = 0;
  };

  /// Boots a game seeded with `gameSeed` and lets a bot with its own dice play `frames` frames.
  Played Play(uint64_t gameSeed, uint64_t botSeed, int frames) {
    Restart(gameSeed);
    host().Boot();
    app::Bot::Settings settings;
    settings.seed = botSeed;
    app::Bot bot(settings);
    app::RunReport report;
    app::GameFingerprint print;
    Played p;
    for (int f = 0; f < frames; ++f) {
      host().Step();
      Game* g = host().FindGame();
      if (!g) continue;
      if (bot.Think(*g, host().Input(), report)) ++p.runsEnded;
      print.Frame(*g);
      p.deepest = std::max(p.deepest, g->CurrentLevel());
      p.breaks = std::max(p.breaks, g->GetMissionCounter().GetTotalBreakStateCounter().Total());
    }
    tw::TagStore saved(testHost->dir.Path());
    print.Finish(
        frames, saved.Read<int32_t>(SaveGameManager::Identifier(SaveGameManager::EssenceTag)).value_or(0),
        saved.Read<int32_t>(SaveGameManager::Identifier(SaveGameManager::HighScoreLevelTag)).value_or(0));
    p.fingerprint = print.Value();
    return p;
  }
};

TEST_F(DeterminismTest, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
  const Played first = Play(1, 1, StoredFrames);
  const Played again = Play(1, 1, StoredFrames);
  EXPECT_EQ(first.fingerprint, again.fingerprint);
  EXPECT_EQ(first.runsEnded, again.runsEnded);
  EXPECT_EQ(first.deepest, again.deepest);
  // The bot really played: lines were broken.
  EXPECT_GT(first.breaks, 5);

  // The same player in another game: the shaft is laid out from the game's own seed.
  const Played other = Play(2, 1, StoredFrames);
  EXPECT_NE(other.fingerprint, first.fingerprint);
  EXPECT_GT(other.breaks, 5);
}

TEST_F(DeterminismTest, TheSeededGameIsTheOneStored) {
  const Played played = Play(1, 1, StoredFrames);
  EXPECT_EQ(played.fingerprint, StoredFingerprint)
      << "The seeded bot game is no longer the stored one: fingerprint " << app::Hex(played.fingerprint)
      << ", stored " << app::Hex(StoredFingerprint) << ".\n"
      << "If this change of game behaviour is on purpose (and this is CI's build: GCC 12, `make test`), "
         "store the new value with\n"
      << "  sed -i 's/" << app::Hex(StoredFingerprint) << "ull/" << app::Hex(played.fingerprint)
      << "ull/' tests/scenarios/determinism_test.cpp\n"
      << "and say so in the commit message. Otherwise the change broke determinism or a game rule.";
}

}  // namespace
}  // namespace tidewell::testing
