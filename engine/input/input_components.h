// Template names of the input components.
#pragma once

namespace tw {

/// Registers "TouchReceiver" with the component registry. Safe to call more than once.
void RegisterInputComponents();

}  // namespace tw
