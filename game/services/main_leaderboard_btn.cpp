// The leaderboard button's click.
#include "game/services/main_leaderboard_btn.h"

#include "engine/core/game_object.h"
#include "game/services/game_service_manager.h"
#include "game/ui/ui_bind.h"

namespace tidewell {

// Binds the button's click at creation and passes it to the game service manager; with no manager
// present, a click does nothing.
void MainLeaderboardBtn::OnCreate() {
  BindClick(*this, "", [this] { OnClick(); });
}

void MainLeaderboardBtn::OnClick() {
  if (GameServiceManager* gs = GameServiceManager::Instance()) gs->ShowLeaderboard();
}

}  // namespace tidewell
