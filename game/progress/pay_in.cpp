// One essence paid from the balance into an egg: the flight and the booking together.
#include "game/progress/pay_in.h"

#include "engine/core/random.h"
#include "game/progress/game_manager.h"
#include "game/rewards/essence_tweener.h"

namespace tidewell {

// Takes one essence from the balance to an egg, by a flight when a tweener exists and by a direct
// deduction when it doesn't. Either way the essence is booked before true is returned; false means
// nothing was booked.
bool PayOneEssence(tw::Vec3 target, PayFrom from, void (GameManager::*book)(const std::string&, int),
                   const std::string& id, tw::SmallFunction<void()> landed) {
  GameManager* profile = GameManager::Instance();
  if (!profile) return false;
  const tw::Vec3 at = target + tw::Vec3{tw::Random::Range(-0.2f, 0.2f), tw::Random::Range(-0.2f, 0.2f), 0};
  EssenceTweener* tweener = EssenceTweener::Instance();
  if (tweener) {
    const float flight = from == PayFrom::ShopCounter
                             ? tweener->TweenEssenceFromShopUiEssence(at, 0, std::move(landed))
                             : tweener->TweenEssenceFromMainUiEssence(at, 0, std::move(landed));
    // No flight time means no essence left, so nothing may be booked.
    if (flight <= 0) return false;
    (profile->*book)(id, 1);
    return true;
  }
  profile->AddToEssence(-1);
  (profile->*book)(id, 1);
  // Runs after the booking because the callback may read the paid amount back, as
  // ShopSlot::Receive does.
  landed();
  return true;
}

}  // namespace tidewell
