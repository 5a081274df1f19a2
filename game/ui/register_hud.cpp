// Template names of the in-game counters and the tutorial hand.
#include "game/ui/register_hud.h"

#include "engine/content/component_registry.h"
#include "game/ui/hand_animation.h"
#include "game/ui/ingame_level.h"
#include "game/ui/ingame_score.h"

namespace tidewell {

void RegisterHudComponents() {
  using tw::ComponentRegistry;
  ComponentRegistry::Register<IngameScore>("IngameScore");
  ComponentRegistry::Register<IngameLevel>("IngameLevel");
  ComponentRegistry::Register<HandAnimation>("HandAnimation");
}

}  // namespace tidewell
