// Makes the line and level components known to templates by their class names.
#pragma once

namespace tidewell {

/// Registers Line, LineSide, LineShards, LineLightMask, HoleLight, Level, LevelGenerator and
/// LevelData; safe to call more than once.
void RegisterLineAndLevelComponents();

}  // namespace tidewell
