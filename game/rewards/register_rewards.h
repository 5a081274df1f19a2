// Makes the gift's components known to templates.
#pragma once

namespace tidewell {

/// "Bonus" and "BonusContent". Safe to call more than once.
void RegisterRewardComponents();

}  // namespace tidewell
