// Editor fields of the test overrides.
#include "game/flow/test_manager.h"

#include "engine/content/fields.h"

namespace tidewell {

void TestManager::ReadFields(const tw::Fields& fields) {
  tw::Fields v = fields.Object("Values");
  v.Read("UseValues", Values.UseValues);
  v.Read("LevelNr", Values.LevelNr);
  v.Read("NewGamePlus", Values.NewGamePlus);
  v.Read("Level", Values.Level);
}

}  // namespace tidewell
