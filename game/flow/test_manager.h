// Long-lived holder of test overrides; the run itself does not consult them.
#pragma once

#include "engine/core/service.h"
#include "game/flow/test_values.h"

namespace tidewell {

class TestManager : public tw::Service<TestManager> {
 public:
  void ReadFields(const tw::Fields& fields) override;

  /// Values.LevelNr when UseValues, else the tutorial level -2.
  int LevelNr() const { return Values.UseValues ? Values.LevelNr : -2; }
  int NewGamePlus() const { return Values.UseValues ? Values.NewGamePlus : 0; }
  const tw::Prefab* Level() const { return Values.UseValues ? Values.Level : nullptr; }

  TestValues Values;
};

}  // namespace tidewell
