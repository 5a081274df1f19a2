// LevelData: the essence pickup template.
#include "game/world/level_data.h"

#include "engine/content/fields.h"

namespace tidewell {

void LevelData::ReadFields(const tw::Fields& fields) { fields.Read("lpf_essenceFab", lpf_essenceFab); }

}  // namespace tidewell
