// Makes the platform services' scene components known to templates.
#pragma once

namespace tidewell {

/// "ServiceScreens", "ShareCam" and "MainShareBtn". Safe to call more than once.
void RegisterServiceComponents();

}  // namespace tidewell
