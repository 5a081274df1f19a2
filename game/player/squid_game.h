// What the character reads from and reports to the run controller, as one small interface.
#pragma once

#include "game/player/line.h"

namespace tidewell {

class Game;

/// The run controller as the character sees it. `Squid::SetGame` wraps the real `Game`; tests
/// hand the character a recording stand-in instead.
class SquidGame {
 public:
  virtual ~SquidGame() = default;

  /// The run's level number (-2, -1, 0..99, 100 at the surface).
  virtual int CurrentLevel() const = 0;
  /// Left and right edges of the field, world units.
  virtual float MinWorldX() const = 0;
  virtual float MaxWorldX() const = 0;

  /// Once per broken line; raises the level by one.
  virtual void OnBreakThrough(Line::BreakState state, bool shortcutBreak) = 0;
  virtual void OnLineHit() = 0;
  virtual void OnEdgeDeath() = 0;
  virtual void OnEnemyDeath() = 0;
  virtual void OnShortcutTaken(int destinationLevel) = 0;
  virtual void OnSurfaceLevelApex() = 0;
  virtual void OnSurfaceLevelReenter() = 0;
  virtual void OnEssenceCollected() = 0;
  virtual void OnGameOverPickupCounted() = 0;
};

}  // namespace tidewell
