// A whole headless game with chosen platform services, whose data folder outlives restarts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/save/tag_store.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"
#include "game/progress/game_manager.h"
#include "game/progress/save_game_manager.h"
#include "tests/support/temp_dir.h"

namespace tidewell::testing {

class ServiceGame {
 public:
  /// Writes the best level and points into the save file; call before Start.
  void Store(int bestLevel, int bestPoints = 0, int missionsCompleted = 0) {
    tw::TagStore store(dir.Path());
    tw::TagWriter w = store.OpenWriter(SaveGameManager::Filename);
    w.Write(SaveGameManager::Identifier(SaveGameManager::HighScoreLevelTag), bestLevel);
    w.Write(SaveGameManager::Identifier(SaveGameManager::HighScorePointTag), bestPoints);
    w.Write(SaveGameManager::Identifier(SaveGameManager::MissionStandardTag),
            std::map<std::string, std::int32_t>{{"score", 0}, {"index", missionsCompleted}});
    ASSERT_TRUE(w.Commit().Ok());
  }
  /// Makes the host (the services are installed; tests may replace them before Boot).
  void Make(const ServiceOptions& services = {}, uint64_t seed = 1) {
    host.reset();
    HostOptions o;
    o.seed = seed;
    o.dataDir = dir.Path().string();
    o.offline = true;
    o.services = services;
    host = std::make_unique<GameHost>(o);
  }
  /// Boots and runs until the pre-game allows input.
  void Boot() {
    host->Boot();
    for (int i = 0; i < 600; ++i) {
      host->Step();
      Game* g = host->FindGame();
      if (g && g->state() == Game::State::PreGame && g->InputAllowed()) return;
    }
    FAIL() << "the game never reached its pre-game";
  }
  void Start(const ServiceOptions& services = {}) {
    Make(services);
    Boot();
  }
  void Step(int frames = 1) { host->Step(frames); }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  int SavedInt(std::string_view tag) const {
    tw::TagStore store(dir.Path());
    return store.Read<std::int32_t>(SaveGameManager::Identifier(tag)).value_or(-1);
  }
  static GameManager& profile() { return *GameManager::Instance(); }

  TempDir dir;  // outlives the host
  std::unique_ptr<GameHost> host;
};

}  // namespace tidewell::testing
