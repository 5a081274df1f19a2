// A seeded game played by the bot is the same game every time: the ground for replays, the bot's
// reports and the frame-cost benchmark.
#include <cstring>

#include "app/bot.h"
#include "tests/scenarios/scenario_fixture.h"

namespace tidewell::testing {
namespace {

class DeterminismTest : public ScenarioTest {
 protected:
  struct Played {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a over every frame's state
    int runsEnded = 0;
    int deepest = -2;
    int breaks = 0;
  };

  template <class T>
  static void Mix(uint64_t& h, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }

  /// Boots a game seeded with `gameSeed` and lets a bot with its own dice play `frames` frames.
  Played Play(uint64_t gameSeed, uint64_t botSeed, int frames) {
    Restart(gameSeed);
    host().Boot();
    app::Bot::Settings settings;
    settings.seed = botSeed;
    app::Bot bot(settings);
    app::RunReport report;
    Played p;
    for (int f = 0; f < frames; ++f) {
      host().Step();
      Game* g = host().FindGame();
      if (!g) continue;
      if (bot.Think(*g, host().Input(), report)) ++p.runsEnded;
      const tw::Vec3 at = g->GetSquid()->transform().Position();
      Mix(p.hash, at.x);
      Mix(p.hash, at.y);
      Mix(p.hash, g->GetSquid()->Angle());
      Mix(p.hash, g->Points());
      Mix(p.hash, g->CurrentLevel());
      Mix(p.hash, g->NewGamePlus());
      Mix(p.hash, static_cast<int>(g->state()));
      p.deepest = std::max(p.deepest, g->CurrentLevel());
      p.breaks = std::max(p.breaks, g->GetMissionCounter().GetTotalBreakStateCounter().Total());
    }
    return p;
  }
};

TEST_F(DeterminismTest, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
  constexpr int Frames = 3000;  // 50 s of play: the tutorial, a run of lines, usually a game over
  const Played first = Play(1, 1, Frames);
  const Played again = Play(1, 1, Frames);
  EXPECT_EQ(first.hash, again.hash);
  EXPECT_EQ(first.runsEnded, again.runsEnded);
  EXPECT_EQ(first.deepest, again.deepest);
  // The bot really played: lines were broken.
  EXPECT_GT(first.breaks, 5);

  // The same player in another game: the shaft is laid out from the game's own seed.
  const Played other = Play(2, 1, Frames);
  EXPECT_NE(other.hash, first.hash);
  EXPECT_GT(other.breaks, 5);
}

}  // namespace
}  // namespace tidewell::testing
