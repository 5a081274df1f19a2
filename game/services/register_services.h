// Makes the platform services' scene components known to templates.
#pragma once

namespace tidewell {

/// "ServiceScreens", "ShareCam", "MainShareBtn" and "MainLeaderboardBtn". Safe to call more than once.
void RegisterServiceComponents();

}  // namespace tidewell
