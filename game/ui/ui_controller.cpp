// Screen switching: one root object per screen, switched on alone.
#include "game/ui/ui_controller.h"

#include "engine/content/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/flow/game.h"
#include "game/progress/game_manager.h"

#include <string>

namespace tidewell {

void UiController::ReadFields(const tw::Fields& fields) {
  fields.Read("preGame", preGame);
  fields.Read("ingame", ingame);
  fields.Read("gameOver", gameOver);
  fields.Read("game", game);
  fields.Read("endPoints", endPoints);
  fields.Read("endBest", endBest);
  fields.Read("missionsSeconds", missionsSeconds);
}

void UiController::Show(Screen screen) {
  current = screen;
  if (tw::GameObject* g = preGame.Get()) g->SetActive(screen == Screen::PreGame);
  if (tw::GameObject* g = ingame.Get()) g->SetActive(screen == Screen::Ingame || screen == Screen::Surface);
  if (tw::GameObject* g = gameOver.Get())
    g->SetActive(screen == Screen::GameOver || screen == Screen::Missions);
}

void UiController::OnIngame() { Show(Screen::Ingame); }
void UiController::OnSurfaced() { Show(Screen::Surface); }
void UiController::OnGameOver(int points, int, int) {
  lastPoints = points;
  // The profile has already taken this run's score, so the best includes it.
  if (endPoints) endPoints->SetText(std::to_string(points));
  if (endBest) {
    GameManager* gm = GameManager::Instance();
    endBest->SetText(std::to_string(gm ? gm->HighScorePoint() : points));
  }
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
