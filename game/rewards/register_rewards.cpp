// Registration of the gift's components.
#include "game/rewards/register_rewards.h"

#include "engine/content/component_registry.h"
#include "game/rewards/bonus.h"
#include "game/rewards/bonus_content.h"

namespace tidewell {

// Registers both gift component types under the string names that templates refer to them by;
// nothing else happens here.
void RegisterRewardComponents() {
  tw::ComponentRegistry::Register<Bonus>("Bonus");
  tw::ComponentRegistry::Register<BonusContent>("BonusContent");
}

}  // namespace tidewell
