// The game's one mission pack: 100 missions and a closing entry that is never completed.
#pragma once

#include <string_view>

#include "game/progress/mission_pack.h"

namespace tidewell {

/// The standard pack (id "Standard"): 101 entries, missions 1 to 100 then "Mission pack complete".
class MissionPackStandard : public MissionPack {
 public:
  static constexpr std::string_view PackId = "Standard";

  MissionPackStandard();
};

}  // namespace tidewell
