// Which level templates each level number 0 to 99 may use.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tidewell {

/// The raw level table: level number to the template names it picks from with equal chance.
const std::map<int, std::vector<std::string>>& LevelTable();

/// Name of the template used right after a shortcut.
inline constexpr const char* EmptyLevelName = "Level_Empty";
/// Resource folder of the level templates ("Levels/" + name).
inline constexpr const char* LevelResourceFolder = "Levels/";

}  // namespace tidewell
