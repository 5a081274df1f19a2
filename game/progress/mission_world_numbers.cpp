// The mission counter's world numbering, taken from the world service of the running game.
#include "game/progress/mission_counter.h"
#include "game/world/world_manager.h"

namespace tidewell {
namespace {

// Without the world service no world is known: pickups and breaks then count only in the run
// totals, and the world reached is reported as 0.
class WorldManagerNumberSource final : public MissionWorldNumbers {
 public:
  int GetNumberOfWorlds() const override {
    const WorldManager* wm = WorldManager::Instance();
    return wm ? wm->GetNumberOfWorlds() : 0;
  }
  int GetWorldNumber(int level) const override {
    const WorldManager* wm = WorldManager::Instance();
    return wm ? wm->GetWorldNumber(level) : 0;
  }
  int GetWorldNumberWithNewGamePlus(int level, int newGamePlus) const override {
    const WorldManager* wm = WorldManager::Instance();
    return wm ? wm->GetWorldNumberWithNewGamePlus(level, newGamePlus) : 0;
  }
};

}  // namespace

const MissionWorldNumbers& WorldManagerNumbers() {
  static const WorldManagerNumberSource source;
  return source;
}

}  // namespace tidewell
