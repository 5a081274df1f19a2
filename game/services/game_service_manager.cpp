// Sign-in, posting and the screens of the game service.
#include "game/services/game_service_manager.h"

#include "engine/core/runtime.h"
#include "engine/platform/device_platform.h"
#include "engine/platform/game_service.h"
#include "game/progress/game_manager.h"
#include "game/progress/mission_manager.h"
#include "game/progress/save_game_manager.h"
#include "game/services/service_settings.h"

namespace tidewell {
namespace {

void Save() {
  if (SaveGameManager* save = SaveGameManager::Instance()) (void)save->FullSave();
}

}  // namespace

std::vector<std::string> GameServiceManager::EarnedAchievements(int bestLevel, int missionsCompleted,
                                                                const ServiceSettings& s) {
  std::array<const std::string*, MaxAchievements> earned{};
  const int n = EarnedAchievements(bestLevel, missionsCompleted, s, earned);
  std::vector<std::string> ids;
  ids.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ids.push_back(*earned[static_cast<size_t>(i)]);
  return ids;
}

int GameServiceManager::EarnedAchievements(int bestLevel, int missionsCompleted, const ServiceSettings& s,
                                           std::array<const std::string*, MaxAchievements>& out) {
  const struct {
    bool earned;
    const std::string& id;
  } table[] = {
      {bestLevel > 20, s.achievementWorld2},
      {bestLevel > 40, s.achievementWorld3},
      {bestLevel > 60, s.achievementWorld4},
      {bestLevel > 80, s.achievementWorld5},
      {bestLevel >= 100, s.achievementSurface},
      {missionsCompleted >= 50, s.achievementMissions50},
      {missionsCompleted >= 100, s.achievementMissions100},
  };
  static_assert(std::size(table) == MaxAchievements);
  int n = 0;
  for (const auto& row : table)
    if (row.earned && !row.id.empty()) out[static_cast<size_t>(n++)] = &row.id;
  return n;
}

void GameServiceManager::OnServiceCreate() {
  self = std::make_shared<GameServiceManager*>(this);
  service = tw::CurrentGameService();
  if (service) service->Start();
}

void GameServiceManager::OnStart() {
  if (IsDuplicate()) return;
  SignIn(true, nullptr);
}

void GameServiceManager::OnUpdate() {
  if (service) service->Update(tw::Runtime::Current().Time().realtimeSinceStartup);
}

bool GameServiceManager::IsSignedIn() const { return service && service->IsAuthenticated(); }

void GameServiceManager::SignIn(bool respectSavedStatus, DoAfterSuccessfullLogin afterLogin) {
  if (!service) return;
  GameManager* gm = GameManager::Instance();
  if (gm) gm->LoadOnce();
  const GooglePlayLoginStatus status = gm ? gm->GooglePlayLoginStatus() : GooglePlayLoginStatus::NeverTried;
  if (respectSavedStatus && status == GooglePlayLoginStatus::Failed) return;
  ++signInAttempts;
  std::weak_ptr<GameServiceManager*> weak = self;
  service->Authenticate([weak, afterLogin = std::move(afterLogin)](bool success) {
    std::shared_ptr<GameServiceManager*> alive = weak.lock();
    if (!alive) return;
    GameServiceManager& me = **alive;
    if (GameManager* profile = GameManager::Instance()) {
      profile->SetGooglePlayLoginStatus(success ? GooglePlayLoginStatus::Success
                                                : GooglePlayLoginStatus::Failed);
      // Kept at once: a status that waits for the next save is lost when the game is closed.
      Save();
    }
    // Only a real sign-in runs the follow-up, once: a service that answers success while still
    // signed out would otherwise send the screens into a loop of sign-ins.
    if (success && me.IsSignedIn() && afterLogin) afterLogin();
  });
}

void GameServiceManager::SignOut() {
  if (service) service->SignOut();
  if (GameManager* gm = GameManager::Instance()) {
    gm->LoadOnce();
    gm->SetGooglePlayLoginStatus(GooglePlayLoginStatus::Failed);
    Save();
  }
}

void GameServiceManager::PostHighscore() {
  ++highscoreCalls;
  GameManager* gm = GameManager::Instance();
  const std::string& board = ServiceSettings::Current().leaderboardHighScore;
  if (!IsSignedIn() || !gm || board.empty()) return;
  const int best = gm->HighScorePoint();
  if (best <= lastHighScoreReported) return;
  std::weak_ptr<GameServiceManager*> weak = self;
  service->ReportScore(best, board, [weak](bool) {
    std::shared_ptr<GameServiceManager*> alive = weak.lock();
    if (!alive) return;
    if (GameManager* profile = GameManager::Instance())
      (*alive)->lastHighScoreReported = profile->HighScorePoint();
  });
}

void GameServiceManager::PostAchievements() {
  ++achievementCalls;
  GameManager* gm = GameManager::Instance();
  if (!IsSignedIn() || !gm) return;
  MissionManager* mm = MissionManager::Instance();
  const int missions = mm ? mm->MissionsCompletedInPack("Standard") : 0;
  std::array<const std::string*, MaxAchievements> earned{};
  const int n = EarnedAchievements(gm->HighScoreLevel(), missions, ServiceSettings::Current(), earned);
  for (int i = 0; i < n; ++i) {
    const std::string& id = *earned[static_cast<size_t>(i)];
    if (postedAchievements.count(id) || achievementsInFlight.count(id)) continue;
    achievementsInFlight.insert(id);
    std::weak_ptr<GameServiceManager*> weak = self;
    service->ReportProgress(id, 100.0, [weak, id](bool) {
      std::shared_ptr<GameServiceManager*> alive = weak.lock();
      if (!alive) return;
      (*alive)->achievementsInFlight.erase(id);
      (*alive)->postedAchievements.insert(id);
    });
  }
}

void GameServiceManager::ShowLeaderboard() {
  if (IsSignedIn()) {
    ShowLeaderboardIfSignedIn();
    return;
  }
  std::weak_ptr<GameServiceManager*> weak = self;
  SignIn(false, [weak] {
    if (std::shared_ptr<GameServiceManager*> alive = weak.lock()) (*alive)->ShowLeaderboardIfSignedIn();
  });
}

void GameServiceManager::ShowAchievements() {
  if (!tw::IsPhonePlatform(tw::CurrentDevicePlatform())) return;
  if (IsSignedIn()) {
    ShowAchievementsIfSignedIn();
    return;
  }
  std::weak_ptr<GameServiceManager*> weak = self;
  SignIn(false, [weak] {
    if (std::shared_ptr<GameServiceManager*> alive = weak.lock()) (*alive)->ShowAchievementsIfSignedIn();
  });
}

void GameServiceManager::ShowLeaderboardIfSignedIn() {
  if (IsSignedIn()) service->ShowLeaderboardUI(ServiceSettings::Current().leaderboardHighScore);
}

void GameServiceManager::ShowAchievementsIfSignedIn() {
  if (IsSignedIn()) service->ShowAchievementsUI();
}

}  // namespace tidewell
