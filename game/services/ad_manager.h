// Rewarded videos. The desktop has no ad network: videos are never available, and the game-over
// pacing only counts runs.
#pragma once

#include "engine/core/event.h"
#include "engine/core/service.h"

namespace tidewell {

class AdManager : public tw::Service<AdManager> {
 public:
  void OnGameOver() { ++gamesSinceVideo; }
  bool IsRewardVideoAvailable() const { return false; }
  int GamesSinceVideo() const { return gamesSinceVideo; }
  tw::Event<> OnRewardVideoClosed;

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  int gamesSinceVideo = 0;
};

}  // namespace tidewell
