// Registers the player's components, and the stand-ins it calls, by class name.
#include "game/player/register_player.h"

#include "engine/content/component_registry.h"
#include "game/player/follow.h"
#include "game/player/heroine.h"
#include "game/player/player_egg.h"
#include "game/player/player_essence.h"
#include "game/player/squid.h"
#include "game/progress/data_manager.h"
#include "game/progress/egg.h"
#include "game/progress/shortcut.h"
#include "game/rewards/essence_tweener.h"

namespace tidewell {

// Binds nine class names to their component types, so that a template naming one of them gets an
// object of that class. The strings are the keys that templates use, so they must stay as they are
// when a C++ class is renamed. Call this before loading templates that name these components.
void RegisterPlayerComponents() {
  using tw::ComponentRegistry;
  ComponentRegistry::Register<Squid>("Squid");
  ComponentRegistry::Register<Follow>("Follow");
  ComponentRegistry::Register<Heroine>("Heroine");
  ComponentRegistry::Register<PlayerEssence>("PlayerEssence");
  ComponentRegistry::Register<PlayerEgg>("PlayerEgg");
  ComponentRegistry::Register<Egg>("Egg");
  ComponentRegistry::Register<Shortcut>("Shortcut");
  ComponentRegistry::Register<DataManager>("DataManager");
  ComponentRegistry::Register<EssenceTweener>("EssenceTweener");
}

}  // namespace tidewell
