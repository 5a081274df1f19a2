// The screen flow: which screen the canvas shows (pre-game, in-game, surface, game over, missions).
// For now it switches the screen roots it is given; menus, the shop and options come later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace tw {
class TextGraphic;
}

namespace tidewell {

class Game;

class UiController : public tw::Component {
 public:
  void ReadFields(const tw::Fields& fields) override;

  void OnIngame();
  void OnSurfaced();
  void OnGameOver(int points, int level, int newgameplus);
  /// Shows the mission screen. Until the mission panel exists, the screen stays up for
  /// `missionsSeconds` and then hands back to the run controller, as the panel will when done.
  void ShowMissions();
  void OnStartPreGame(bool fromGameOver);
  /// Whether the pre-game screen offers the warp egg or the gift (the camera makes room for them).
  bool ShowsWarpEggOrBonus() const { return false; }
  void OnSurfaceLevelReenter();

  /// The screen last asked for (for tests and the bot).
  enum class Screen { None, PreGame, Ingame, Surface, GameOver, Missions };
  Screen Current() const { return current; }
  int LastGameOverPoints() const { return lastPoints; }

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void Show(Screen screen);
  tw::Routine FinishMissions();

  Game* game = nullptr;
  tw::TextGraphic* endPoints = nullptr;  // the game-over card's points and best
  tw::TextGraphic* endBest = nullptr;
  float missionsSeconds = 1.0f;

  tw::Ref<tw::GameObject> preGame, ingame, gameOver;
  Screen current = Screen::None;
  int lastPoints = 0;
};

}  // namespace tidewell
