// Template names of the spawners, enemies, their relays and the level elements.
#pragma once

namespace tidewell {

/// Makes "Spawner", "SpawnerEgg", the six enemies, "EnemyStalkUpShard", the four relays,
/// "ElementWind", "ElementWhirlwind" and "ElementKelp" known to templates.
void RegisterHazardComponents();

}  // namespace tidewell
