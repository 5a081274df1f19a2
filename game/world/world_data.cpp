// Reading a world look from content.
#include "game/world/world_data.h"

#include "engine/content/fields.h"
#include "engine/content/prefab.h"

namespace tidewell {

void WorldData::Read(const tw::Fields& f, WorldData& out) {
  f.Read("background", out.background);
  f.Read("line", out.line);
  // The scenery template may arrive with the backdrop; a look without one simply has none.
  std::string scenery;
  f.Read("scenery", scenery);
  if (!scenery.empty() && tw::Prefab::Exists(scenery)) out.scenery = &tw::Prefab::Get(scenery);
  f.Read("highlightColor", out.highlightColor);
  f.Read("brightColor", out.brightColor);
  f.Read("darkColor", out.darkColor);
}

}  // namespace tidewell
