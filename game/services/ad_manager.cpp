// The video pacing and the handling of the network's events.
#include "game/services/ad_manager.h"

#include "engine/core/runtime.h"
#include "game/progress/game_manager.h"
#include "game/services/service_settings.h"
#include "game/util/manual_pause.h"

namespace tidewell {

// The sound goes through the manual pause, so a player who muted the game stays muted.
void AdManager::PauseForVideo() {
  if (auto* pause = orvel::utility::ManualPause::Instance()) pause->Pause();
}

void AdManager::ResumeAfterVideo() {
  if (auto* pause = orvel::utility::ManualPause::Instance()) pause->Resume();
}

double AdManager::Now() { return tw::Runtime::Current().Time().time; }

void AdManager::OnStart() {
  if (IsDuplicate()) return;
  network = tw::CurrentAdNetwork();
  started = network && network->Start(ServiceSettings::Current().adAppKey, this);
  GameManager* gm = GameManager::Instance();
  if (gm) gm->LoadOnce();
  const int best = gm ? gm->HighScoreLevel() : 0;
  lastVideoTime = best <= 10 ? Now() : Now() - 60;
  lastVideoGameOver = 0;
  totalGameOvers = 0;
}

void AdManager::OnUpdate() {
  if (network) network->Update(tw::Runtime::Current().Time().realtimeSinceStartup);
}

bool AdManager::PacingAllows(int gameOversSinceOffer, double secondsSinceVideo) {
  return gameOversSinceOffer > minGameoversBetweenVideos && secondsSinceVideo > minSecondsBetweenVideos;
}

bool AdManager::CanShowRewardVideo() const {
  const bool ready = IsRewardVideoReady();  // asked every time, whatever the pacing says
  return PacingAllows(totalGameOvers - lastVideoGameOver, Now() - lastVideoTime) && ready;
}

void AdManager::OfferedVideo() {
  lastVideoTime = Now();
  lastVideoGameOver = totalGameOvers;
}

bool AdManager::IsRewardVideoReady() const { return network && network->IsRewardedVideoAvailable(); }

void AdManager::ShowRewardVideo() {
  if (IsRewardVideoReady()) network->ShowRewardedVideo();
}

void AdManager::OnApplicationPause(bool paused) {
  if (network) network->OnApplicationPause(paused);
}

tw::Routine AdManager::ShowCoTest() {
  HandleClosed();
  co_await tw::Seconds{0.2f};
  OnRewardVideoRewarded.Invoke();
}

void AdManager::OnRewardedVideoStarted() {
  pausedByVideo = true;
  PauseForVideo();
}

void AdManager::OnRewardedVideoRewarded(std::string_view) { OnRewardVideoRewarded.Invoke(); }

void AdManager::OnRewardedVideoClosed() { HandleClosed(); }

// A video that fails to show must not leave the gift waiting with input off for good: it counts
// as a close without reward.
void AdManager::OnRewardedVideoShowFailed(std::string_view) { HandleClosed(); }

void AdManager::HandleClosed() {
  OnRewardVideoClosed.Invoke();
  lastVideoTime = Now();
  if (pausedByVideo) {
    pausedByVideo = false;
    ResumeAfterVideo();
  }
}

}  // namespace tidewell
