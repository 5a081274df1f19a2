// What the screen flow asks of the two offers of the pre-game (the warp egg and the gift).
#pragma once

namespace tidewell {

/// Mixed into the component that shows an offer in the field (`class WarpEgg : public
/// tw::Component, public PreGameOffer`); the screen flow finds it on the object its "warpEgg" or
/// "bonus" field names. The screen flow hides both when it is created (before any first frame), so
/// an offer made in the run controller's first frame is not hidden again afterwards.
class PreGameOffer {
 public:
  virtual ~PreGameOffer() = default;
  /// Gone from the screen (its object inactive).
  virtual void Hide() = 0;
  /// The run started: a shown offer stays where it is in the field, untouchable, and scrolls away.
  virtual void HideOnPlay() = 0;
  /// Shows itself when it has something to offer; returns whether it is shown.
  virtual bool ShowIfActive() = 0;
};

}  // namespace tidewell
