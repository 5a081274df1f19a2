// The platform's game service as the game sees it: sign-in, one score per leaderboard, achievement
// progress, and the service's own screens. A phone SDK or the desktop service sits behind it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tw {

/// An answer of the service: true for success. Always called on the main thread, from inside
/// GameService::Update, never from inside the call that asked.
using ServiceAnswer = std::function<void(bool success)>;

class GameService {
 public:
  virtual ~GameService() = default;

  /// Starts the client with its default configuration.
  virtual void Start() = 0;
  virtual void Authenticate(ServiceAnswer answer) = 0;
  virtual void SignOut() = 0;
  virtual bool IsAuthenticated() const = 0;
  /// Reports `score` to the leaderboard `leaderboardId`.
  virtual void ReportScore(int64_t score, std::string_view leaderboardId, ServiceAnswer answer) = 0;
  /// Reports `progress` (0 to 100) on the achievement `achievementId`; 100 unlocks it.
  virtual void ReportProgress(std::string_view achievementId, double progress, ServiceAnswer answer) = 0;
  virtual void ShowLeaderboardUI(std::string_view leaderboardId) = 0;
  virtual void ShowAchievementsUI() = 0;
  /// Called once a frame with the real seconds since start-up; answers are delivered here.
  virtual void Update(double realSeconds) = 0;
};

/// The service in force, or nullptr (the platform has none). Main thread only; the caller keeps
/// the service alive while it is set.
GameService* CurrentGameService();
/// Returns the previous service.
GameService* SetCurrentGameService(GameService* service);

}  // namespace tw
