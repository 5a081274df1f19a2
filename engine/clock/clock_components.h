// Template names of the clock components.
#pragma once

namespace tw {

/// Registers "Timeline" with the component registry (safe to call more than once).
void RegisterClockComponents();

}  // namespace tw
