// Headless runner: what CI and the bot use.
#include "app/headless.h"

#include <cstdio>

#include "app/bot.h"
#include "engine/core/runtime.h"
#include "engine/input/input_event.h"
#include "game/flow/content_check.h"
#include "game/flow/game.h"
#include "game/flow/game_host.h"

namespace tidewell::app {

namespace {

// Plays runs until `options.runs` have ended (or --frames ran out), one JSON line per run.
int RunBot(GameHost& game, const Options& options) {
  Bot::Settings settings;
  settings.seed = options.seed.value_or(1);
  Bot bot(settings);
  RunReport report;
  int finished = 0, surfaced = 0, nextLoop = 0;
  long long levels = 0, points = 0;
  int frame = 0;
  int frameLimit = options.frames < 0 ? options.runs * 60 * 60 * 20 : options.frames;
  while (finished < options.runs && frame < frameLimit) {
    game.Step();
    ++frame;
    Game* g = game.FindGame();
    if (!g) continue;
    if (bot.Think(*g, game.Input(), report)) {
      ++finished;
      levels += report.level;
      points += report.points;
      if (report.newGamePlus > 0) ++surfaced;
      if (report.level > 100) ++nextLoop;
      std::printf("%s\n", report.ToJson().c_str());
      std::fflush(stdout);
    }
  }
  std::printf(
      "{\"summary\":true,\"runs\":%d,\"surfaced\":%d,\"continuedNextLoop\":%d,\"meanLevel\":%.1f,"
      "\"meanPoints\":%.1f,\"frames\":%d}\n",
      finished, surfaced, nextLoop, finished ? double(levels) / finished : 0.0,
      finished ? double(points) / finished : 0.0, frame);
  return finished == options.runs ? 0 : 1;
}

}  // namespace

int CheckContent() {
  HostOptions host;
  host.offline = true;
  GameHost game(host);
  const int files = CheckAllContent();
  std::printf("content ok: %d files\n", files);
  return 0;
}

int RunHeadless(const Options& options) {
  HostOptions host;
  host.seed = options.seed;
  host.dataDir = options.dataDir;
  host.analyticsFile = true;
  host.services = options.services;
  host.offline = options.bot;
  host.audioTrace = options.audioTrace;
  host.recordAudio = options.recordAudio;
  GameHost game(host);
  game.Boot(options.scene);
  if (options.bot) return RunBot(game, options);
  int frames = options.frames < 0 ? 600 : options.frames;
  game.Step(frames);
  tw::Runtime& rt = game.Runtime();
  std::printf("{\"frames\":%d,\"scene\":\"%s\",\"sceneLoads\":%d,\"components\":%zu}\n", rt.Time().frameCount,
              rt.SceneName().c_str(), rt.SceneLoadCount(), rt.ComponentCount());
  return 0;
}

}  // namespace tidewell::app
