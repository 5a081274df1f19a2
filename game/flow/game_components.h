// Makes every game component known to templates by its class name.
#pragma once

namespace tidewell {

/// Registers the engine's and the game's component types; safe to call more than once.
void RegisterGameComponents();

}  // namespace tidewell
