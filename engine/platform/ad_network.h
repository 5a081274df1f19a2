// The rewarded-video ad network as the game sees it: start, availability, show, the application's
// pause, and the seven video events. A phone SDK or the desktop network sits behind it.
#pragma once

#include <string_view>

namespace tw {

/// Receives the network's rewarded-video events, always on the main thread, from inside
/// AdNetwork::Update (never from inside Show). Every handler is optional.
class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  virtual void OnRewardedVideoOpened() {}
  virtual void OnRewardedVideoClosed() {}
  virtual void OnRewardedVideoAvailabilityChanged(bool /*available*/) {}
  virtual void OnRewardedVideoStarted() {}
  virtual void OnRewardedVideoEnded() {}
  virtual void OnRewardedVideoRewarded(std::string_view /*placement*/) {}
  virtual void OnRewardedVideoShowFailed(std::string_view /*error*/) {}
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// Starts the network with the application key and the listener (which must outlive the
  /// network or be replaced). False when the key is refused; the network then never has a video.
  virtual bool Start(std::string_view appKey, AdNetworkListener* listener) = 0;
  /// Whether a rewarded video can be shown now.
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Shows a rewarded video; the outcome arrives as events. A video that is not available
  /// reports show failed.
  virtual void ShowRewardedVideo() = 0;
  /// The application was paused (true) or resumed (false).
  virtual void OnApplicationPause(bool paused) = 0;
  /// Called once a frame with the real seconds since start-up; events are delivered here.
  virtual void Update(double realSeconds) = 0;
};

/// An application key the networks accept: exactly 8 hexadecimal characters. The key is a secret
/// of the account: nothing prints or stores it.
bool IsValidAdAppKey(std::string_view key);

/// The network in force, or nullptr (no ad network: no video is ever offered). Main thread only;
/// the caller keeps the network alive while it is set.
AdNetwork* CurrentAdNetwork();
/// Returns the previous network.
AdNetwork* SetCurrentAdNetwork(AdNetwork* network);

}  // namespace tw
