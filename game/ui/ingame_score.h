// The run's points counter at the top of the in-game screen.
#pragma once

#include "engine/core/component.h"

namespace tw {
class RichText;
}

namespace tidewell {

/// Keeps the run's points and shows them as the number followed by the points icon. The run
/// controller sets, adds and reads the points; the text lives on the same object.
class IngameScore : public tw::Component {
 public:
  /// The run's points.
  int Points() const { return points; }

  /// Sets the points; the text is empty for 0 or less (a fresh run shows nothing).
  void SetPoints(int i);
  /// Adds `amount` points (an essence is 1); the text shows the new value even when it is 0 or less.
  void AddToPoints(int amount = 1);
  /// The run's points.
  int GetPoints() const { return points; }

  void OnCreate() override;
  /// Starts every run's screen empty.
  void OnStart() override { SetPoints(0); }
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  void ShowPoints();

  int points = 0;
  tw::RichText* text = nullptr;
};

}  // namespace tidewell
