// Headless runner: what CI and the bot use.
#include "app/headless.h"

#include <cstdio>

#include "engine/core/runtime.h"
#include "game/flow/game_host.h"

namespace tidewell::app {

int RunHeadless(const Options& options) {
  HostOptions host;
  host.seed = options.seed;
  host.dataDir = options.dataDir;
  host.analyticsFile = true;
  host.offline = options.bot;
  GameHost game(host);
  game.Boot(options.scene);
  int frames = options.frames < 0 ? 600 : options.frames;
  game.Step(frames);
  tw::Runtime& rt = game.Runtime();
  std::printf("{\"frames\":%d,\"scene\":\"%s\",\"sceneLoads\":%d,\"components\":%zu}\n", rt.Time().frameCount,
              rt.SceneName().c_str(), rt.SceneLoadCount(), rt.ComponentCount());
  return 0;
}

}  // namespace tidewell::app
