// Template names of the line and level components.
#include "game/world/register_line_level.h"

#include "engine/content/component_registry.h"
#include "game/player/hole_light.h"
#include "game/player/line.h"
#include "game/player/line_light_mask.h"
#include "game/player/line_shards.h"
#include "game/player/line_side.h"
#include "game/world/level.h"
#include "game/world/level_data.h"
#include "game/world/level_generator.h"

namespace tidewell {

// Ties the template names of the line and level components to their classes, so that templates can
// hold them.
void RegisterLineAndLevelComponents() {
  using tw::ComponentRegistry;
  // World requires this component on every copy it makes of its line template.
  ComponentRegistry::Register<Line>("Line");
  ComponentRegistry::Register<LineSide>("LineSide");
  ComponentRegistry::Register<LineShards>("LineShards");
  ComponentRegistry::Register<LineLightMask>("LineLightMask");
  ComponentRegistry::Register<HoleLight>("HoleLight");
  // World likewise requires a Level on each level copy, whether built ahead or on demand.
  ComponentRegistry::Register<Level>("Level");
  // World looks for this one on its own object, not on a child.
  ComponentRegistry::Register<LevelGenerator>("LevelGenerator");
  ComponentRegistry::Register<LevelData>("LevelData");
}

}  // namespace tidewell
