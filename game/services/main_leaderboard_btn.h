// The leaderboard button of the main screen.
#pragma once

#include "engine/core/component.h"

namespace tidewell {

/// On an object with a Button: a click opens the game service's leaderboard (signing in first
/// when needed).
class MainLeaderboardBtn final : public tw::Component {
 public:
  void OnClick();

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }
};

}  // namespace tidewell
