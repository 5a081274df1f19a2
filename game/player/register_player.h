// Registers the player's components (and the stand-ins it calls) with the component registry.
#pragma once

namespace tidewell {

/// Makes "Squid", "Follow", "Heroine", "PlayerEssence", "PlayerEgg", "Egg", "Shortcut", "DataManager"
/// and "EssenceTweener" known to templates.
void RegisterPlayerComponents();

}  // namespace tidewell
