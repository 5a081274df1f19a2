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

// Talks to the platform's game service: signs in, posts the best score and the achievements, and
// opens the service's screens. Each posting or screen call first passes IsSignedIn, which also
// covers a null service. Answers come through callbacks that may outlive this object, so they find
// it again through a weak pointer or Instance. The saved login status decides whether the start of
// the game tries to sign in, and changes to it are saved at once.
void Save() {
  if (SaveGameManager* save = SaveGameManager::Instance()) (void)save->FullSave();
}

}  // namespace

std::vector<std::string> GameServiceManager::EarnedAchievements(int bestLevel, int missionsCompleted,
                                                                const ServiceSettings& s) {
  // Unearned places stay null and are skipped below, so the result keeps the order of the table
  // but not its positions.
  std::array<const std::string*, MaxAchievements> earned{};
  EarnedAchievements(bestLevel, missionsCompleted, s, earned);
  std::vector<std::string> ids;
  ids.reserve(earned.size());
  for (const std::string* id : earned)
    if (id) ids.push_back(*id);
  return ids;
}

// Fills every place of `out`, so old contents don't matter. Best level 45 with 50 missions gives
// the ids of world 2, world 3 and 50 missions, and nullptr elsewhere. The pointers refer to
// strings inside `s`, which must outlive them.
void GameServiceManager::EarnedAchievements(int bestLevel, int missionsCompleted, const ServiceSettings& s,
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
  for (size_t i = 0; i < std::size(table); ++i)
    out[i] = table[i].earned && !table[i].id.empty() ? &table[i].id : nullptr;
}

std::set<std::string> GameServiceManager::PostedAchievements() const {
  std::array<const std::string*, MaxAchievements> all{};
  // 100 and 100 meet every threshold, so this yields all configured ids by place, to be filtered
  // by the posted bits.
  EarnedAchievements(100, 100, ServiceSettings::Current(), all);
  std::set<std::string> ids;
  for (size_t i = 0; i < all.size(); ++i)
    if (posted[i] && all[i]) ids.insert(*all[i]);
  return ids;
}

void GameServiceManager::OnServiceCreate() {
  // The shared pointer owns only a small cell holding `this`, not the manager itself. When the
  // manager goes, the cell goes with it and the weak copies held by callbacks expire.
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
  // A saved Failed, left by a refused sign-in or by SignOut, blocks only the automatic attempt at
  // start; calls made on the player's request pass false.
  if (respectSavedStatus && status == GooglePlayLoginStatus::Failed) return;
  ++signInAttempts;
  std::weak_ptr<GameServiceManager*> weak = self;
  // The lock comes first: if the manager is gone, neither the profile nor the follow-up is
  // touched.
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
  // The last reported value starts at 0, so a best of 0 is not sent, nor is an unchanged best.
  if (best <= lastHighScoreReported) return;
  // Nothing captured, so the answer takes no room of its own; one that comes after this object is
  // gone finds no instance.
  service->ReportScore(best, board, [](bool) {
    GameServiceManager* me = Instance();
    GameManager* profile = GameManager::Instance();
    if (me && profile) me->lastHighScoreReported = profile->HighScorePoint();
  });
}

void GameServiceManager::PostAchievements() {
  ++achievementCalls;
  GameManager* gm = GameManager::Instance();
  if (!IsSignedIn() || !gm) return;
  MissionManager* mm = MissionManager::Instance();
  // Without a mission manager the count is 0, so only the level achievements can be earned.
  const int missions = mm ? mm->MissionsCompletedInPack("Standard") : 0;
  std::array<const std::string*, MaxAchievements> earned{};
  EarnedAchievements(gm->HighScoreLevel(), missions, ServiceSettings::Current(), earned);
  for (size_t i = 0; i < earned.size(); ++i) {
    if (!earned[i]) continue;
    // An id shared by two achievements is sent once.
    bool sent = false;
    // Looks through all places, including this one. An id counts as sent if a place with the same
    // id is posted or in flight, or comes earlier in this pass.
    for (size_t j = 0; j < earned.size(); ++j)
      sent = sent || ((posted[j] || inFlight[j] || j < i) && earned[j] && *earned[j] == *earned[i]);
    if (sent) continue;
    // Set before the call, so that an answer given inside the call would still find the bit to
    // clear.
    inFlight.set(i);
    // Captures just the place number; the instance is looked up when the answer comes.
    service->ReportProgress(*earned[i], 100.0, [i](bool) {
      if (GameServiceManager* me = Instance()) {
        me->inFlight.reset(i);
        me->posted.set(i);
      }
    });
  }
}

void GameServiceManager::ShowLeaderboard() {
  if (IsSignedIn()) {
    ShowLeaderboardIfSignedIn();
    return;
  }
  std::weak_ptr<GameServiceManager*> weak = self;
  // Passing false lets the player's tap retry even after a saved Failed. The screen opens from the
  // callback, once the sign-in has succeeded.
  SignIn(false, [weak] {
    if (std::shared_ptr<GameServiceManager*> alive = weak.lock()) (*alive)->ShowLeaderboardIfSignedIn();
  });
}

void GameServiceManager::ShowAchievements() {
  // Checked before signing in, so other platforms don't get a sign-in prompt for a screen that
  // will not open.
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
  // Checked again because this also runs from the sign-in callback; going through ShowLeaderboard
  // there could start another sign-in.
  if (IsSignedIn()) service->ShowLeaderboardUI(ServiceSettings::Current().leaderboardHighScore);
}

void GameServiceManager::ShowAchievementsIfSignedIn() {
  if (IsSignedIn()) service->ShowAchievementsUI();
}

}  // namespace tidewell
