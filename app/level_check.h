// The level sweep: every level template in every version and mirror, played at a level of its
// range by the precise bot, a few tries each; a cell that the bot cannot pass is unfair.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tidewell {
class Game;
}

namespace tidewell::app {

struct LevelCheckCell {
  std::string level;
  int version = 1;
  bool mirrored = false;
  int levelNr = 0;  ///< where it was played
  int tries = 0, passes = 0;
  std::map<std::string, int> deaths;  ///< by cause ("line", "enemy:EnemyBomb", "timeout", ...)
};

struct LevelCheckOptions {
  int tries = 5;
  uint64_t seed = 1;
  /// Which cells to play; all when empty.
  std::function<bool(const LevelCheckCell&)> only;
  /// Called after each cell.
  std::function<void(const LevelCheckCell&)> onCell;
};

/// Carries a run that has just started to `levelNr` (1..99): the first line stays, and the levels
/// above it are built from there, as after a shortcut; the finger keeps steering.
void WarpToLevel(Game& game, int levelNr);

/// Plays the sweep headless in a scratch save folder and returns every cell.
std::vector<LevelCheckCell> RunLevelCheck(const LevelCheckOptions& options);
/// The cells as JSON (an array of records).
std::string LevelCheckJson(const std::vector<LevelCheckCell>& cells);
/// A cell passes when it passed at least 4 of 5 tries (the same share of other counts).
bool CellPasses(const LevelCheckCell& cell);

}  // namespace tidewell::app
