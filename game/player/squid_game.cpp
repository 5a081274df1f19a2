// Routes the character's reports to the run controller.
#include "game/player/squid_game.h"

#include "game/flow/game.h"
#include "game/player/squid.h"

namespace tidewell {

namespace {

// Forwards each report and query of the character straight to the run controller, keeping no state
// of its own. SetGame creates this adapter and points the character's reports at it. It holds the
// controller by reference, so the controller must outlive it.
class GameReports final : public SquidGame {
 public:
  explicit GameReports(Game& controller) : game(controller) {}
  int CurrentLevel() const override { return game.CurrentLevel(); }
  float MinWorldX() const override { return game.minWorldX(); }
  float MaxWorldX() const override { return game.maxWorldX(); }
  void OnBreakThrough(Line::BreakState state, bool shortcutBreak) override {
    game.OnBreakThrough(state, shortcutBreak);
  }
  void OnLineHit() override { game.OnLineHit(); }
  void OnEdgeDeath() override { game.OnEdgeDeath(); }
  void OnEnemyDeath() override { game.OnEnemyDeath(); }
  void OnShortcutTaken(int destinationLevel) override { game.OnShortcutTaken(destinationLevel); }
  void OnSurfaceLevelApex() override { game.OnSurfaceLevelApex(); }
  void OnSurfaceLevelReenter() override { game.OnSurfaceLevelReenter(); }
  void OnEssenceCollected() override { game.OnEssenceCollected(); }
  void OnGameOverPickupCounted() override { game.OnGameOverPickupCounted(); }

 private:
  Game& game;
};

}  // namespace

// Replaces any target given through SetReports. With nullptr the adapter is dropped and reports
// becomes null too, so no pointer to a destroyed adapter remains and the collision handlers return
// early.
void Squid::SetGame(Game* controller) {
  gameController = controller;
  if (controller) {
    gameAdapter = std::make_unique<GameReports>(*controller);
    reports = gameAdapter.get();
  } else {
    gameAdapter.reset();
    reports = nullptr;
  }
}

}  // namespace tidewell
