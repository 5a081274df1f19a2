// The platform's game service (leaderboard, achievements). The desktop has none: posts are
// recorded so that the flow can be tested, and nothing leaves the machine.
#pragma once

#include "engine/core/service.h"

namespace tidewell {

class GameServiceManager : public tw::Service<GameServiceManager> {
 public:
  void PostAchievements() { ++achievementPosts; }
  void PostHighscore() { ++highscorePosts; }
  int AchievementPosts() const { return achievementPosts; }
  int HighscorePosts() const { return highscorePosts; }

  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  int achievementPosts = 0;
  int highscorePosts = 0;
};

}  // namespace tidewell
