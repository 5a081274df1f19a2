// The desktop's rewarded videos: nothing is fetched. A "video" is a 5 s countdown the game shows
// over its canvas; it becomes available a few seconds after start and after each show, so the
// game meets "not ready" in play.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/ad_network.h"

namespace tw {

/// How a shown video ends. Watch leaves it to the player (the countdown, or Skip); the others fix
/// the outcome for tests and headless runs.
enum class AdOutcome {
  Watch,        ///< 5 s then ended, rewarded, closed; Skip closes without reward
  Reward,       ///< as Watch, Skip ignored
  Skip,         ///< closes by itself after 1 s, without reward
  Fail,         ///< every show reports show failed
  ClosedFirst,  ///< 5 s then ended, closed, rewarded (the reward after the close)
  Off,          ///< the network never starts: no video is ever available
};

/// "reward", "skip", "fail", "closed-first", "off"; none for anything else.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);

class DesktopAdNetwork final : public AdNetwork {
 public:
  static constexpr double ReadyDelaySeconds = 3;  ///< real seconds from start or a show's end to availability
  static constexpr double VideoSeconds = 5;       ///< real seconds of a watched video
  static constexpr double SkipModeSeconds = 1;    ///< real seconds before a Skip-mode video closes
  static constexpr std::string_view Placement = "DefaultRewardedVideo";

  explicit DesktopAdNetwork(AdOutcome outcome = AdOutcome::Watch);

  /// Refuses a key that is not 8 hexadecimal characters, and every key in Off mode.
  bool Start(std::string_view appKey, AdNetworkListener* listener) override;
  bool IsRewardedVideoAvailable() const override { return phase_ == Phase::Ready; }
  void ShowRewardedVideo() override;
  /// A paused application stops the countdowns.
  void OnApplicationPause(bool paused) override { paused_ = paused; }
  void Update(double realSeconds) override;

  AdOutcome Outcome() const { return outcome_; }
  bool Started() const { return phase_ != Phase::Stopped; }
  /// A video is on screen (from the show until its close).
  bool IsShowing() const { return phase_ == Phase::Showing; }
  /// Real seconds until a shown video ends; 0 when none is shown.
  double SecondsLeft() const;
  /// The player's Skip (the control or Escape): closes the video without reward. Ignored when
  /// no video is shown and in the modes whose outcome is a reward (CanSkip false).
  void Skip();
  bool CanSkip() const { return outcome_ != AdOutcome::Reward && outcome_ != AdOutcome::ClosedFirst; }

 private:
  enum class Phase { Stopped, Waiting, Ready, Showing };
  enum class Kind { Opened, Closed, Availability, Started, Ended, Rewarded, ShowFailed };
  struct Pending {
    Kind kind;
    bool available = false;
  };

  void Queue(Kind kind, bool available = false) { queue_.push_back({kind, available}); }
  void FinishShow(bool rewarded);
  void Deliver();

  AdOutcome outcome_;
  AdNetworkListener* listener_ = nullptr;
  Phase phase_ = Phase::Stopped;
  bool paused_ = false;
  double last_ = -1;     // real seconds of the previous Update; -1 before the first
  double waitLeft_ = 0;  // real seconds until available (Waiting)
  double shown_ = 0;     // real seconds the current video has been on screen
  std::vector<Pending> queue_, delivering_;
};

}  // namespace tw
