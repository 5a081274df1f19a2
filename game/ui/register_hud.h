// Makes the in-game counters and the tutorial hand known to templates by their class names.
#pragma once

namespace tidewell {

/// Registers IngameScore, IngameLevel and HandAnimation; safe to call more than once.
void RegisterHudComponents();

}  // namespace tidewell
