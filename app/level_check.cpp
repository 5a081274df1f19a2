// The level sweep: a fresh run per try, warped to the template's level, every level a copy of it.
#include "app/level_check.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/bot.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/save/tag_store.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"
#include "game/player/squid.h"
#include "game/progress/save_game_manager.h"
#include "game/world/level.h"
#include "game/world/level_sweep.h"
#include "game/world/level_table.h"

namespace tidewell::app {

namespace {

// Plays level templates cell by cell, a cell being one version and mirror of a template, with one
// bot in one headless host, and counts passes and causes of failure. RunLevelCheck writes the
// profile before the host boots, waits for the pre-game, then sets a LevelSweep for a chosen cell
// and calls PlayOnce for its tries. PlayOnce warps a run once it is in play and watches for the
// goal level, the bot's report of a death or the frame limit. Host and bot outlive the tries, so
// state carries over between them.
constexpr int CopiesToPass = 2;
constexpr int FramesPerTry = 60 * 45;

// The hardest level a template is played at: the last that lists it.
std::map<std::string, int> LevelsOfTemplates() {
  std::map<std::string, int> at;
  // Taking the maximum makes the order of the table irrelevant: a template listed at 3 and 12 gets
  // 12.
  for (const auto& [nr, names] : LevelTable())
    for (const auto& name : names) at[name] = std::max(at.count(name) ? at[name] : 0, nr);
  // emplace leaves an existing entry alone, so 20 counts only when the table does not list this
  // template.
  at.emplace("Level_Empty", 20);
  return at;
}

// A returning player's profile: no tutorial, the play areas of a player who has seen every world.
void StoreProfile(const std::filesystem::path& dir) {
  tw::TagStore store(dir);
  tw::TagWriter w = store.OpenWriter(SaveGameManager::Filename);
  w.Write(SaveGameManager::Identifier(SaveGameManager::HighScoreLevelTag), 99);
  (void)w.Commit();
}

struct Try {
  bool passed = false;
  std::string cause;
};

Try PlayOnce(GameHost& host, Bot& bot, int levelNr) {
  enum class Phase { Waiting, Warped } phase = Phase::Waiting;
  RunReport report;
  // Template level 20 gives goal 22, which means two copies were climbed; 99 is capped at 100.
  const int goal = std::min(levelNr + CopiesToPass, 100);
  for (int frame = 0; frame < FramesPerTry; ++frame) {
    host.Step();
    Game* game = host.FindGame();
    if (!game) continue;
    if (phase == Phase::Waiting && game->state() == Game::State::Ingame) {
      // The first line stays; the copies start right above it at the template's level (level 0
      // is where a run starts anyway).
      if (levelNr > 0) WarpToLevel(*game, levelNr);
      phase = Phase::Warped;
    }
    if (phase == Phase::Warped && game->state() == Game::State::Ingame && game->CurrentLevel() >= goal) {
      // Passed: end the run at the wall, then let the game come back to its pre-game.
      Squid* squid = game->GetSquid();
      squid->transform().SetPosition(tw::Vec3{game->maxWorldX() + 1, squid->transform().Position().y, 0});
      // The bot keeps thinking so that the game gets input on its way back; after 1800 frames the
      // wait ends regardless.
      for (int f = 0; f < 60 * 30 && !(game->state() == Game::State::PreGame && game->InputAllowed()); ++f) {
        host.Step();
        bot.Think(*game, host.Input(), report);
      }
      return {true, ""};
    }
    if (bot.Think(*game, host.Input(), report)) {
      // The cause is copied first, because the loop below hands the same report to the bot again.
      Try t{false, report.death};
      for (int f = 0; f < 60 * 30 && !(game->state() == Game::State::PreGame && game->InputAllowed()); ++f) {
        host.Step();
        bot.Think(*game, host.Input(), report);
      }
      return t;
    }
  }
  return {false, "timeout"};
}

}  // namespace

void WarpToLevel(Game& game, int levelNr) {
  // The shortcut takes the level below the wanted one, so 20 passes 19; the bonus is then ended at
  // once.
  game.OnShortcutTaken(levelNr - 1);
  game.OnDoneGettingBonus();
}

// Cross-multiplying avoids rounding: 4 of 5 gives 20 >= 20 and passes, 2 of 3 gives 10 < 12 and
// fails. Without the first test, zero tries would pass.
bool CellPasses(const LevelCheckCell& cell) { return cell.tries > 0 && cell.passes * 5 >= cell.tries * 4; }

std::vector<LevelCheckCell> RunLevelCheck(const LevelCheckOptions& options) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tidewell-level-check-" + std::to_string(::getpid()));
  // A process number can come round again, so leftovers in a folder of the same name are cleared
  // before the profile is written.
  fs::remove_all(dir);
  fs::create_directories(dir);
  StoreProfile(dir);
  HostOptions hostOptions;
  hostOptions.seed = options.seed;
  hostOptions.dataDir = dir.string();
  hostOptions.offline = true;
  std::vector<LevelCheckCell> cells;
  {
    // The inner block destroys the host before its save folder is removed.
    GameHost host(hostOptions);
    host.Boot("PreGame");
    for (int f = 0; f < 600; ++f) {
      host.Step();
      Game* g = host.FindGame();
      if (g && g->state() == Game::State::PreGame && g->InputAllowed()) break;
    }
    Bot::Settings settings;
    settings.precise = true;
    settings.seed = options.seed;
    Bot bot(settings);
    for (const auto& [name, levelNr] : LevelsOfTemplates()) {
      const tw::Prefab& prefab = tw::Prefab::Get("Levels/" + name);
      // One copy tells its versions and whether it may be mirrored.
      tw::GameObject* probe = prefab.Instantiate();
      const Level* level = probe->GetComponent<Level>();
      // A template that reports no versions still gets one cell. These values are read before the
      // probe that owns the level is destroyed.
      const int versions = std::max(1, level->MaxVersion());
      const bool mirrorable = level->CanBeMirrored();
      tw::GameObject::Destroy(probe);
      for (int v = 1; v <= versions; ++v) {
        for (int m = 0; m <= (mirrorable ? 1 : 0); ++m) {
          LevelCheckCell cell;
          cell.level = name;
          cell.version = v;
          cell.mirrored = m == 1;
          cell.levelNr = levelNr;
          // The filter sees a cell with no tries yet; a refused cell is neither played nor
          // returned.
          if (options.only && !options.only(cell)) continue;
          LevelSweep sweep{&prefab, v, m};
          SetLevelSweep(&sweep);
          for (int t = 0; t < options.tries; ++t) {
            const Try result = PlayOnce(host, bot, levelNr);
            ++cell.tries;
            if (result.passed)
              ++cell.passes;
            else
              ++cell.deaths[result.cause];
          }
          // The sweep was set by address and lives only in this loop body, so it is unset before
          // it goes out of scope.
          SetLevelSweep(nullptr);
          if (options.onCell) options.onCell(cell);
          cells.push_back(std::move(cell));
        }
      }
    }
  }
  // With an error code, a failed cleanup does not throw and lose the finished cells.
  std::error_code ec;
  fs::remove_all(dir, ec);
  return cells;
}

std::string LevelCheckJson(const std::vector<LevelCheckCell>& cells) {
  nlohmann::json out = nlohmann::json::array();
  for (const LevelCheckCell& c : cells)
    out.push_back({{"level", c.level},
                   {"version", c.version},
                   {"mirrored", c.mirrored},
                   {"levelNr", c.levelNr},
                   {"tries", c.tries},
                   {"passes", c.passes},
                   {"deaths", c.deaths}});
  return out.dump(1);
}

}  // namespace tidewell::app
