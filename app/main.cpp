// Entry point: parses the options and hands over to the headless or the windowed game.
#include <SDL.h>

#include <cstdio>
#include <exception>

#include "app/content_folder.h"
#include "app/game_window.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/session.h"
#include "app/start_checks.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "engine/platform/data_folder.h"
#include "game/flow/content_check.h"

namespace {
// The folder of the running executable, as SDL finds it (empty when it cannot).
std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  std::string folder = base ? base : "";
  SDL_free(base);
  return folder;
}
}  // namespace

int main(int argc, char** argv) {
  // The save, the analytics and the window's settings live in the per-user folder of this name.
  tw::DataFolder::SetProductName("tidewell");
  tidewell::app::Options options;
  std::string error;
  if (!tidewell::app::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "tidewell: %s\n%s", error.c_str(), tidewell::app::UsageText());
    return 2;
  }
  if (options.help) {
    std::fputs(tidewell::app::UsageText(), stdout);
    return 0;
  }
  std::optional<std::string> content = tidewell::app::FindContentFolder(
      options.contentDir, ExecutableFolder(), tidewell::app::BuiltInContentFolder(), error);
  if (!content) {
    std::fprintf(stderr, "tidewell: %s\n", error.c_str());
    return 2;
  }
  tw::Content::SetRoot(*content);
  try {
    if (options.checkContent) return tidewell::app::CheckContent();
    if (!options.renderSound.empty()) return tidewell::app::RenderSound(options.renderSound);
    if (const std::string problem = tidewell::app::CheckScene(options.scene); !problem.empty()) {
      std::fprintf(stderr, "tidewell: %s\n", problem.c_str());
      return 2;
    }
    // The game plays on without a usable folder; the player is told once, here.
    if (!options.dataDir.empty()) tw::DataFolder::Set(options.dataDir);
    if (const std::string warning = tidewell::app::DataFolderWarning(tw::DataFolder::Path());
        !warning.empty())
      std::fprintf(stderr, "tidewell: %s\n", warning.c_str());
    if (options.headless) return tidewell::app::RunHeadless(options);
    tidewell::app::WindowedOptions window;
    window.frames = options.frames;
    window.screenshot = options.screenshot;
    window.seed = options.seed;
    window.dataDir = options.dataDir;
    window.scene = options.scene;
    window.pixelScale = options.scale;
    window.frameStats = options.frameStats;
    window.startupReport = options.startupReport;
    window.fixedFrames = !options.record.empty() || !options.replay.empty();
    if (!options.replay.empty()) {
      tidewell::app::Session probe;
      std::string why;
      if (!probe.LoadReplay(options.replay, why)) {
        std::fprintf(stderr, "tidewell: %s\n", why.c_str());
        return 2;
      }
      if (window.frames < 0) window.frames = probe.ReplayFrames();
    }
    window.prepareContent = tidewell::CheckContentAside;
    window.createGame = [&options](const tidewell::app::WindowedOptions& opened) {
      return tidewell::app::MakeWindowedGame(options, opened.window);
    };
    return tidewell::app::RunWindowed(window);
  } catch (const tw::ContentError& e) {
    std::fprintf(stderr, "tidewell: broken content: %s\n", e.what());
    return 3;
  }
}
