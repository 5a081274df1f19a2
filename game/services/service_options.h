// How the platform services of a game are set up: which outcome the desktop's videos have, whether
// the desktop game service answers, and which device the phone-only parts believe they run on.
#pragma once

#include "engine/platform/desktop_ad_network.h"
#include "engine/platform/desktop_game_service.h"
#include "engine/platform/device_platform.h"

namespace tidewell {

struct ServiceOptions {
  tw::AdOutcome ads = tw::AdOutcome::Watch;
  tw::GameServiceMode gameService = tw::GameServiceMode::Ok;
  tw::DevicePlatform platform = tw::DevicePlatform::Desktop;
};

}  // namespace tidewell
