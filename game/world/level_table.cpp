// The raw level table.
#include "game/world/level_table.h"

namespace tidewell {

const std::map<int, std::vector<std::string>>& LevelTable() {
  static const std::map<int, std::vector<std::string>> table;
  return table;
}

}  // namespace tidewell
