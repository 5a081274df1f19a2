// Template names of the animation components.
#pragma once

namespace tw {

/// Registers "Animator" and "AnimationEvents" with the component registry, so that templates can
/// name them. Safe to call more than once.
void RegisterAnimComponents();

}  // namespace tw
