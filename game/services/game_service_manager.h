// The platform's game service: sign-in with the saved status, the best score on one leaderboard,
// seven achievements, and the service's own screens.
#pragma once

#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/service.h"

namespace tw {
class GameService;
}

namespace tidewell {

struct ServiceSettings;

/// Single instance, kept across scene loads. Uses the platform's current game service
/// (tw::CurrentGameService); without one every operation does nothing. Answers of the service
/// arrive during this component's update. The ids come from the settings.
class GameServiceManager final : public tw::Service<GameServiceManager> {
 public:
  using DoAfterSuccessfullLogin = std::function<void()>;

  /// The achievement ids earned by a best level and a number of completed standard missions, in
  /// the order world 2, 3, 4, 5 (best level above 20, 40, 60, 80), surface (100 or more),
  /// 50 and 100 missions (at least). Ids missing from the settings are left out.
  static std::vector<std::string> EarnedAchievements(int bestLevel, int missionsCompleted,
                                                     const ServiceSettings& settings);
  static constexpr int MaxAchievements = 7;
  /// The same without copying: for each of the seven in that order, its id in `s` when earned,
  /// else nullptr.
  static void EarnedAchievements(int bestLevel, int missionsCompleted, const ServiceSettings& s,
                                 std::array<const std::string*, MaxAchievements>& out);

  /// Signs in regardless of the saved status (the options toggle).
  void SignIn() { SignIn(false, nullptr); }
  /// Signs in regardless of the saved status, then runs `afterLogin` once if signed in.
  void SignInByForce(DoAfterSuccessfullLogin afterLogin) { SignIn(false, std::move(afterLogin)); }
  /// Signs out, records the status Failed and saves, so the next start does not sign in.
  void SignOut();
  bool IsSignedIn() const;
  /// Reports the profile's best points when signed in and above the last reported value.
  void PostHighscore();
  /// Reports every earned achievement not yet sent in this application start.
  void PostAchievements();
  /// The leaderboard screen; signs in first when needed.
  void ShowLeaderboard();
  /// The achievements screen, only on phones; signs in first when needed.
  void ShowAchievements();

  /// Calls of PostHighscore and PostAchievements (what the game asked, posted or not).
  int HighscorePosts() const { return highscoreCalls; }
  int AchievementPosts() const { return achievementCalls; }
  int LastHighScoreReported() const { return lastHighScoreReported; }
  /// The ids whose report the service has answered in this application start.
  std::set<std::string> PostedAchievements() const;
  /// Sign-ins asked of the service since start-up.
  int SignInAttempts() const { return signInAttempts; }

  void OnStart() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 protected:
  void OnServiceCreate() override;

 private:
  void SignIn(bool respectSavedStatus, DoAfterSuccessfullLogin afterLogin);
  void ShowLeaderboardIfSignedIn();
  void ShowAchievementsIfSignedIn();

  tw::GameService* service = nullptr;
  // Answers hold a weak copy: one that comes after this object is gone does nothing.
  std::shared_ptr<GameServiceManager*> self;
  int lastHighScoreReported = 0;
  // By place in the list of seven: answered, and sent but not yet answered.
  std::bitset<MaxAchievements> posted;
  std::bitset<MaxAchievements> inFlight;
  int highscoreCalls = 0;
  int achievementCalls = 0;
  int signInAttempts = 0;
};

}  // namespace tidewell
