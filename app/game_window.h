// The real game inside the window: the game host, with the bot playing when asked.
#pragma once

#include <memory>

#include "app/options.h"
#include "app/windowed.h"

namespace tidewell::app {

/// Makes the game for RunWindowed from the command-line options.
/// `window` receives the desktop's platform services (may be nullptr).
std::unique_ptr<WindowedGame> MakeWindowedGame(const Options& options, SDL_Window* window);

}  // namespace tidewell::app
