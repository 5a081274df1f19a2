// Entry point: parses the options and hands over to the headless or the windowed game.
#include <cstdio>
#include <exception>

#include "app/game_window.h"
#include "app/headless.h"
#include "app/options.h"
#include "engine/content/content_error.h"

int main(int argc, char** argv) {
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
  try {
    if (options.checkContent) return tidewell::app::CheckContent();
    if (!options.renderSound.empty()) return tidewell::app::RenderSound(options.renderSound);
    if (options.headless) return tidewell::app::RunHeadless(options);
    tidewell::app::WindowedOptions window;
    window.frames = options.frames;
    window.screenshot = options.screenshot;
    window.seed = options.seed;
    window.dataDir = options.dataDir;
    window.scene = options.scene;
    window.pixelScale = options.scale;
    window.frameStats = options.frameStats;
    window.createGame = [&options](const tidewell::app::WindowedOptions& opened) {
      return tidewell::app::MakeWindowedGame(options, opened.window);
    };
    return tidewell::app::RunWindowed(window);
  } catch (const tw::ContentError& e) {
    std::fprintf(stderr, "tidewell: broken content: %s\n", e.what());
    return 3;
  }
}
