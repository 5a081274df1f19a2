// Template names of the spawners, enemies, relays and elements.
#include "game/world/register_hazards.h"

#include "engine/content/component_registry.h"
#include "game/world/element_whirlwind.h"
#include "game/world/element_wind.h"
#include "game/world/enemy_bomb.h"
#include "game/world/enemy_follower.h"
#include "game/world/enemy_moray.h"
#include "game/world/enemy_relays.h"
#include "game/world/enemy_stakler.h"
#include "game/world/enemy_stalk_up.h"
#include "game/world/enemy_whirler.h"
#include "game/world/i_element.h"
#include "game/world/spawner.h"
#include "game/world/spawner_egg.h"

namespace tidewell {

// Ties each name that template data may use to the component class it stands for, so that
// templates can hold spawners, enemies, relays and elements.
void RegisterHazardComponents() {
  using tw::ComponentRegistry;
  ComponentRegistry::Register<Spawner>("Spawner");
  ComponentRegistry::Register<SpawnerEgg>("SpawnerEgg");
  ComponentRegistry::Register<EnemyBomb>("EnemyBomb");
  ComponentRegistry::Register<EnemyFollower>("EnemyFollower");
  // The string is what templates must spell, and the compiler does not check it against them:
  // correcting the spelling here alone would leave existing templates naming an unknown component.
  ComponentRegistry::Register<EnemyStakler>("EnemyStakler");
  ComponentRegistry::Register<EnemyStalkUp>("EnemyStalkUp");
  ComponentRegistry::Register<EnemyStalkUpShard>("EnemyStalkUpShard");
  ComponentRegistry::Register<EnemyWhirler>("EnemyWhirler");
  ComponentRegistry::Register<EnemyMoray>("EnemyMoray");
  // The relays, from here to ClearTrailOnMoray, have no headers under their own names among the
  // includes above.
  ComponentRegistry::Register<EnemyBombAnimator>("EnemyBombAnimator");
  ComponentRegistry::Register<EnemyFollowerAnimator>("EnemyFollowerAnimator");
  ComponentRegistry::Register<EnemyStalkUpAnimator>("EnemyStalkUpAnimator");
  ComponentRegistry::Register<ClearTrailOnMoray>("ClearTrailOnMoray");
  ComponentRegistry::Register<ElementWind>("ElementWind");
  ComponentRegistry::Register<ElementWhirlwind>("ElementWhirlwind");
  // ElementKelp too arrives through a header named after something else, so removing an include
  // that looks unneeded can break this line.
  ComponentRegistry::Register<ElementKelp>("ElementKelp");
}

}  // namespace tidewell
