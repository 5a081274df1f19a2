// One piece of mid-layer scenery: a frozen, randomly chosen frame of its animation clip.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace tw {
class Animator;
}

namespace tidewell {

/// The animator on the same object plays the piece's clip at speed 0; each activation shows
/// another of its frames (60 per second of clip), so three pieces of one template look different.
class MidLayerScenery : public tw::Component {
 public:
  /// Moves to (0, `y`, 0), switches on, shows a random frame and marks the piece in use.
  void Activate(float y);
  /// Switches off and marks the piece free.
  void Deactivate();
  /// Shows a random whole frame of the clip, frozen.
  void SetScenery();
  bool InUse() const { return inUse; }

  /// Number of distinct frames the clip offers (length × 60, rounded half to even).
  int FrameCount() const;
  /// The frame shown by the last SetScenery (-1 before any).
  int ShownFrame() const { return shownFrame; }
  /// Length of the clip in seconds and the name of its state.
  float Length() const { return length; }
  const std::string& AnimationName() const { return animationName; }

  void OnCreate() override;
  bool WantsUpdate() const override { return false; }
  bool WantsLateUpdate() const override { return false; }

 private:
  bool inUse = false;
  tw::Animator* animator = nullptr;
  float length = 0;
  std::string animationName;
  int shownFrame = -1;
};

}  // namespace tidewell
