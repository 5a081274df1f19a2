// Screen switching: one root object per screen, switched on alone.
#include "game/ui/ui_controller.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "game/flow/game.h"

namespace tidewell {

void UiController::ReadFields(const tw::Fields& fields) {
  fields.Read("preGame", preGame);
  fields.Read("ingame", ingame);
  fields.Read("gameOver", gameOver);
  fields.Read("game", game);
  fields.Read("missionsSeconds", missionsSeconds);
}

void UiController::Show(Screen screen) {
  current = screen;
  if (tw::GameObject* g = preGame.Get()) g->SetActive(screen == Screen::PreGame);
  if (tw::GameObject* g = ingame.Get()) g->SetActive(screen == Screen::Ingame || screen == Screen::Surface);
  if (tw::GameObject* g = gameOver.Get()) g->SetActive(screen == Screen::GameOver || screen == Screen::Missions);
}

void UiController::OnIngame() { Show(Screen::Ingame); }
void UiController::OnSurfaced() { Show(Screen::Surface); }
void UiController::OnGameOver(int points, int, int) {
  lastPoints = points;
  Show(Screen::GameOver);
}
void UiController::ShowMissions() {
  Show(Screen::Missions);
  StartRoutine(FinishMissions());
}

tw::Routine UiController::FinishMissions() {
  co_await tw::RealSeconds{missionsSeconds};
  if (game && current == Screen::Missions) game->OnDoneCountingMission();
}
void UiController::OnStartPreGame(bool) { Show(Screen::PreGame); }
void UiController::OnSurfaceLevelReenter() { Show(Screen::Ingame); }

}  // namespace tidewell
