// The real game inside the window: the game host, with the bot playing when asked.
#pragma once

#include <memory>

#include "app/options.h"
#include "app/windowed.h"

namespace tidewell::app {

/// Makes the game for RunWindowed from the command-line options.
std::unique_ptr<WindowedGame> MakeWindowedGame(const Options& options);

}  // namespace tidewell::app
