// Rewarded videos: the pacing of offers (game overs and time since the last offer), showing one,
// silencing the game while it runs, and passing the network's reward and close on to listeners.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "engine/core/service.h"
#include "engine/platform/ad_network.h"

namespace tidewell {

/// Single instance, kept across scene loads. Uses the platform's current ad network
/// (tw::CurrentAdNetwork), started on the first frame with the settings' key; without one no video
/// is ever ready. "Now" is the runtime's frame time (scaled seconds since start-up). Network events
/// arrive during this component's update.
class AdManager final : public tw::Service<AdManager>, private tw::AdNetworkListener {
 public:
  using RewardVideoHandler = std::function<void()>;

  static constexpr float minSecondsBetweenVideos = 40;  ///< seconds; the time test needs more
  static constexpr int minGameoversBetweenVideos = 1;   ///< game overs since the offer must exceed it

  /// Raised when a video closes, and when one fails to show (a close without reward).
  tw::Event<> OnRewardVideoClosed;
  /// Raised when the network grants the reward.
  tw::Event<> OnRewardVideoRewarded;

  /// The pacing alone: game overs since the offer above minGameoversBetweenVideos and more than
  /// minSecondsBetweenVideos since the last offer or close.
  static bool PacingAllows(int gameOversSinceOffer, double secondsSinceVideo);
  /// More than 1 game over and more than 40 s since the last offer, and a video ready. The
  /// network is asked every time.
  bool CanShowRewardVideo() const;
  /// Restarts both pacing tests (the gift was shown as a video gift).
  void OfferedVideo();
  bool IsRewardVideoReady() const;
  /// Asks the network to show a video when one is ready; otherwise nothing.
  void ShowRewardVideo();
  void OnGameOver() { ++totalGameOvers; }
  /// Tries the reward path without the network: the close, 0.2 s, then the reward.
  tw::Routine ShowCoTest();
  /// The application was paused or resumed: passed on to the network.
  void OnApplicationPause(bool paused);

  int TotalGameOvers() const { return totalGameOvers; }
  int LastVideoGameOver() const { return lastVideoGameOver; }
  double LastVideoTime() const { return lastVideoTime; }
  /// Game overs since the last offer.
  int GamesSinceVideo() const { return totalGameOvers - lastVideoGameOver; }
  /// Whether the network accepted the key on the first frame.
  bool NetworkStarted() const { return started; }

  void OnServiceCreate() override {
    // The gift subscribes when a game over first offers it.
    OnRewardVideoClosed.Reserve(4);
    OnRewardVideoRewarded.Reserve(4);
  }
  void OnStart() override;
  void OnUpdate() override;
  bool WantsLateUpdate() const override { return false; }

 private:
  static double Now();
  void HandleClosed();
  static void PauseForVideo();
  static void ResumeAfterVideo();

  void OnRewardedVideoStarted() override;
  void OnRewardedVideoRewarded(std::string_view placement) override;
  void OnRewardedVideoClosed() override;
  void OnRewardedVideoShowFailed(std::string_view error) override;

  tw::AdNetwork* network = nullptr;
  bool started = false;
  bool pausedByVideo = false;
  int totalGameOvers = 0;
  int lastVideoGameOver = 0;
  double lastVideoTime = 0;
};

}  // namespace tidewell
