// The desktop network's phases: stopped, waiting for a video, ready, showing.
#include "engine/platform/desktop_ad_network.h"

namespace tw {

// Plays a rewarded video as a small state machine driven by the clock. Showing a video changes the
// phase and puts events in `queue_`; Update moves the countdown on by the real time elapsed, may
// queue more events, then hands them all to the listener. A finished or failed show goes back to
// waiting, so a new video is offered after the delay.
std::optional<AdOutcome> ParseAdOutcome(std::string_view text) {
  if (text == "reward") return AdOutcome::Reward;
  if (text == "skip") return AdOutcome::Skip;
  if (text == "fail") return AdOutcome::Fail;
  if (text == "closed-first") return AdOutcome::ClosedFirst;
  if (text == "off") return AdOutcome::Off;
  return std::nullopt;
}

DesktopAdNetwork::DesktopAdNetwork(AdOutcome outcome) : outcome_(outcome) {
  // Events come a few at a time; reserving keeps frames free of allocations.
  queue_.reserve(16);
  // Both vectors get the room because Deliver swaps their buffers.
  delivering_.reserve(16);
}

bool DesktopAdNetwork::Start(std::string_view appKey, AdNetworkListener* listener) {
  listener_ = listener;
  if (outcome_ == AdOutcome::Off || !IsValidAdAppKey(appKey)) {
    phase_ = Phase::Stopped;
    return false;
  }
  phase_ = Phase::Waiting;
  waitLeft_ = ReadyDelaySeconds;
  return true;
}

void DesktopAdNetwork::ShowRewardedVideo() {
  if (phase_ != Phase::Ready) {
    // The phase is left alone, so a refused show disturbs neither a running wait nor a video
    // already on screen.
    Queue(Kind::ShowFailed);
    return;
  }
  // Queued first, so the listener hears that the video is gone before it hears of the opening or
  // the failure.
  Queue(Kind::Availability, false);
  if (outcome_ == AdOutcome::Fail) {
    phase_ = Phase::Waiting;
    waitLeft_ = ReadyDelaySeconds;
    Queue(Kind::ShowFailed);
    return;
  }
  phase_ = Phase::Showing;
  shown_ = 0;
  Queue(Kind::Opened);
  Queue(Kind::Started);
}

double DesktopAdNetwork::SecondsLeft() const {
  if (phase_ != Phase::Showing) return 0;
  double total = outcome_ == AdOutcome::Skip ? SkipModeSeconds : VideoSeconds;
  return shown_ < total ? total - shown_ : 0;
}

void DesktopAdNetwork::Skip() {
  if (phase_ != Phase::Showing || !CanSkip()) return;
  FinishShow(false);
}

void DesktopAdNetwork::FinishShow(bool rewarded) {
  phase_ = Phase::Waiting;
  waitLeft_ = ReadyDelaySeconds;
  if (!rewarded) {
    Queue(Kind::Closed);
    return;
  }
  Queue(Kind::Ended);
  if (outcome_ == AdOutcome::ClosedFirst) {
    Queue(Kind::Closed);
    Queue(Kind::Rewarded);
  } else {
    Queue(Kind::Rewarded);
    Queue(Kind::Closed);
  }
}

void DesktopAdNetwork::Update(double realSeconds) {
  // The first call has no earlier time to measure from and counts as 0 seconds.
  double dt = last_ < 0 ? 0 : realSeconds - last_;
  last_ = realSeconds;
  // `last_` has already moved on, so time measured while paused is dropped and not made up after
  // resuming.
  if (dt < 0 || paused_) dt = 0;
  if (phase_ == Phase::Waiting) {
    waitLeft_ -= dt;
    // With 3 s to wait, steps of 2 s and 1.5 s leave 1 and then -0.5, so the second makes the
    // video ready; the extra half second is not carried over.
    if (waitLeft_ <= 0) {
      phase_ = Phase::Ready;
      Queue(Kind::Availability, true);
    }
  } else if (phase_ == Phase::Showing) {
    shown_ += dt;
    if (outcome_ == AdOutcome::Skip) {
      if (shown_ >= SkipModeSeconds) FinishShow(false);
    } else if (shown_ >= VideoSeconds) {
      FinishShow(true);
    }
  }
  // Comes after the phase change, so a handler told of availability can show the video at once.
  Deliver();
}

void DesktopAdNetwork::Deliver() {
  // A handler may show the next video; what it queues waits for the next frame.
  delivering_.swap(queue_);
  for (const Pending& p : delivering_) {
    // Tested for each event because a handler may call Start with another listener, or none.
    if (!listener_) break;
    switch (p.kind) {
      case Kind::Opened: listener_->OnRewardedVideoOpened(); break;
      case Kind::Closed: listener_->OnRewardedVideoClosed(); break;
      case Kind::Availability: listener_->OnRewardedVideoAvailabilityChanged(p.available); break;
      case Kind::Started: listener_->OnRewardedVideoStarted(); break;
      case Kind::Ended: listener_->OnRewardedVideoEnded(); break;
      case Kind::Rewarded: listener_->OnRewardedVideoRewarded(Placement); break;
      case Kind::ShowFailed: listener_->OnRewardedVideoShowFailed("no video could be shown"); break;
    }
  }
  delivering_.clear();
}

}  // namespace tw
