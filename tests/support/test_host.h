// A whole game for scenario tests: offline, with its save folder in a scratch directory.
#pragma once

#include <memory>

#include "game/flow/game_host.h"
#include "tests/support/temp_dir.h"

namespace tidewell::testing {

class TestHost {
 public:
  /// `analyticsFile`: the game's analytics events go to "analytics.jsonl" in the save folder.
  explicit TestHost(uint64_t seed = 1, bool analyticsFile = false, const ServiceOptions& services = {}) {
    HostOptions o;
    o.seed = seed;
    o.dataDir = dir.Path().string();
    o.offline = true;
    o.analyticsFile = analyticsFile;
    o.services = services;
    host = std::make_unique<GameHost>(o);
  }
  GameHost& operator*() { return *host; }
  GameHost* operator->() { return host.get(); }

  TempDir dir;  // outlives the host
  std::unique_ptr<GameHost> host;
};

}  // namespace tidewell::testing
