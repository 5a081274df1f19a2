// Test overrides set in the editor: a start level, a loop count and a level template.
#pragma once

namespace tw {
class Prefab;
}

namespace tidewell {

struct TestValues {
  bool UseValues = false;
  int LevelNr = 0;
  int NewGamePlus = 0;
  const tw::Prefab* Level = nullptr;  ///< a level template
};

}  // namespace tidewell
