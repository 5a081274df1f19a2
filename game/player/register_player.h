// Registers the player's components (and the stand-ins it calls) with the component registry.
#pragma once

namespace tidewell {

/// Makes "Squid", "Follow", "Heroine", "PlayerEssence", "PlayerEgg", "Egg", "Shortcut", "DataManager",
/// "EssenceTweener", "ElementWind" and "ElementWhirlwind" known to templates.
void RegisterPlayerComponents();

}  // namespace tidewell
