// Registration of the services' scene components.
#include "game/services/register_services.h"

#include "engine/content/component_registry.h"
#include "game/services/main_leaderboard_btn.h"
#include "game/services/main_share_btn.h"
#include "game/services/service_screens.h"
#include "game/services/share_cam.h"

namespace tidewell {

// Ties each component type to the name that templates use for it. The strings are the lookup keys,
// so renaming one here means renaming it in the templates that mention it.
void RegisterServiceComponents() {
  tw::ComponentRegistry::Register<ServiceScreens>("ServiceScreens");
  tw::ComponentRegistry::Register<ShareCam>("ShareCam");
  tw::ComponentRegistry::Register<MainShareBtn>("MainShareBtn");
  tw::ComponentRegistry::Register<MainLeaderboardBtn>("MainLeaderboardBtn");
}

}  // namespace tidewell
