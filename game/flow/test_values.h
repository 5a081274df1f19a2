// Test overrides set in the editor: a start level, a loop count and a level template.
#pragma once

namespace tidewell {

class Level;  // a level template


struct TestValues {
  bool UseValues = false;
  int LevelNr = 0;
  int NewGamePlus = 0;
  const class Level* Level = nullptr;
};

}  // namespace tidewell
