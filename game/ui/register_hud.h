// Makes the interface's components known to templates by their class names.
#pragma once

namespace tidewell {

/// Registers the counters, the score panels, the screens' controls, the mission panel, the shop,
/// the save notice and the flights' picture; safe to call more than once.
void RegisterHudComponents();

}  // namespace tidewell
